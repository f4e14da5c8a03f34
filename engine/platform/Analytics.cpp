/*
 * Records progression events as JSON, one per line, in a file in the app's data folder. Each event
 * is stamped with the time, session id and build text, logged, and then appended if the folder is
 * writable. Before an append would take the file past its size limit, the file is renamed to a
 * single older copy. Failures to rotate or write become warnings and do not reach the caller.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/App.h"

namespace engine {
namespace {

// The session's analytics (see Services): the build events carry and the session's id.
struct AnalyticsState {
  std::string build;
  // Drawn once when the state is created, so all events recorded under that state carry the same
  // id.
  std::string session = NewSessionId();

  static std::string NewSessionId() {
    std::random_device device;
    std::uniform_int_distribution<std::uint32_t> word;
    // Zero padding keeps the id at 32 hex digits even when a word is small.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(device), word(device), word(device),
                       word(device));
  }
};

std::string& Build() {
  return Services::Of<AnalyticsState>().build;
}

std::string NowText() {
  const auto now = std::chrono::system_clock::now();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // The time is UTC, cut to whole seconds so that the fraction comes only from ms, padded to three
  // digits: 7 ms prints as .007.
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z",
                     std::chrono::time_point_cast<std::chrono::seconds>(now), ms);
}

bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // One write call per line: with O_APPEND a line is never interleaved with another.
  std::size_t written = 0;
  bool ok = true;
  while (written < line.size()) {
    // A short write advances the offset and the loop sends the rest; an interrupted call wrote
    // nothing and is repeated.
    const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Read before the close below, which may overwrite errno.
      error = std::strerror(errno);
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace

void Analytics::SetBuildVersion(std::string_view version) {
  Build() = std::string(version);
}

const std::string& Analytics::BuildVersion() {
  return Build();
}

const std::string& Analytics::SessionId() {
  return Services::Of<AnalyticsState>().session;
}

std::filesystem::path Analytics::File() {
  return App::DataFolder() / "analytics.jsonl";
}

std::filesystem::path Analytics::RotatedFile() {
  return App::DataFolder() / "analytics.1.jsonl";
}

const char* Analytics::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enumerators.
  return "Start";
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression,
                                 std::optional<int> score) {
  nlohmann::ordered_json event;
  event["time"] = NowText();
  event["session"] = SessionId();
  event["build"] = Build();
  event["status"] = StatusName(status);
  event["progression"] = std::string(progression);
  // Tests presence, not value: a score of 0 is written, a missing one leaves the key out.
  if (score) event["score"] = *score;
  // Compact output escapes line breaks inside strings, so an event stays on one line; invalid
  // UTF-8 is replaced instead of throwing.
  const std::string text =
      event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  Log::Debug("Analytics: " + text);
  // Another game may own the folder's queue: a run without saving leaves it alone.
  if (!App::DataFolderWritable()) return;

  const std::filesystem::path file = File();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // A missing file sets ec and skips rotation; its size must not be used then, as the error value
  // would wrap round in the sum. The extra 1 is the newline.
  if (!ec && size + text.size() + 1 > kRotateBytes) {
    // Replaces any earlier rotated file. If it fails, the event is still appended to the current
    // file, which then grows past the limit.
    std::filesystem::rename(file, RotatedFile(), ec);
    if (ec) Log::Warning("Cannot rotate " + file.string() + ": " + ec.message());
  }
  std::string error;
  if (!AppendLine(file, text + "\n", error))
    Log::Warning("Cannot record the analytics event in " + file.string() + ": " + error);
}

}  // namespace engine
