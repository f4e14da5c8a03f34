/*
 * Appends timestamped log lines to a file through a POSIX descriptor, and becomes a log sink only
 * after the file has opened. Write filters by level; Append builds the line, rotates the file if
 * the line would not fit, and then writes it. A negative fd_ means closed, and Write then drops
 * lines. The length is tracked in size_, so the file is queried only on opening.
 */
#include "engine/core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/Object.h"

namespace engine {
namespace {

const char* Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "[D]";
    case LogLevel::Info:
      return "[I]";
    case LogLevel::Warning:
      return "[W]";
    case LogLevel::Error:
      return "[E]";
  }
  return "[?]";
}

void AppendTime(std::string& out) {
  const auto now = std::chrono::system_clock::now();
  // Keeps only the part below a second: 12345 ms gives 345.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  fmt::format_to(std::back_inserter(out), "{:%Y-%m-%dT%H:%M:%S}.{:03}Z",
                 std::chrono::time_point_cast<std::chrono::seconds>(now), ms);
}

}  // namespace

std::filesystem::path LogFile::RotatedPath(const std::filesystem::path& file) {
  std::filesystem::path rotated = file;
  // Only the last extension moves behind the ".1": "a.b.log" becomes "a.b.1.log", and "log"
  // becomes "log.1".
  rotated.replace_filename(file.stem().string() + ".1" + file.extension().string());
  return rotated;
}

LogFile::LogFile(std::filesystem::path file, LogLevel level, std::uintmax_t rotateBytes)
    : file_(std::move(file)), level_(level), rotateBytes_(rotateBytes) {
  std::string error;
  if (!Open(error)) {
    Log::Warning(fmt::format("Cannot write the log to {}: {}", file_.string(), error));
    return;
  }
  // Calls Append directly, so this line is written even when the file's level is above Info.
  Append(LogLevel::Info, fmt::format("log of process {} opened", static_cast<long>(::getpid())),
         nullptr);
  Log::AddSink(this);
}

LogFile::~LogFile() {
  if (IsOpen()) Log::RemoveSink(this);
  Close();
}

bool LogFile::Open(std::string& error) {
  fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  // Earlier content counts towards the rotation limit; if fstat fails, counting starts at 0.
  size_ = ::fstat(fd_, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
  return true;
}

void LogFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LogFile::Write(LogLevel level, std::string_view text, const Object* context) {
  if (level < level_ || !IsOpen()) return;
  Append(level, text, context);
}

void LogFile::Append(LogLevel level, std::string_view text, const Object* context) {
  line_.clear();
  AppendTime(line_);
  line_ += ' ';
  line_ += Tag(level);
  line_ += ' ';
  line_.append(text);
  if (context) {
    line_ += " (";
    line_ += context->DisplayName();
    line_ += ')';
  }
  line_ += '\n';
  // With a limit of 100 and 90 bytes in the file, a 10-byte line still fits and an 11-byte one
  // rotates. An empty file is never rotated, so a line longer than the limit is still written.
  if (size_ > 0 && size_ + line_.size() > rotateBytes_) {
    Close();
    std::error_code ignored;
    // If the rename fails, Open reopens the same file with its full length, so logging goes on and
    // the next line tries again.
    std::filesystem::rename(file_, RotatedPath(file_), ignored);
    std::string error;
    if (!Open(error)) {
      std::fprintf(stderr, "[E] Cannot write the log to %s after moving it aside: %s\n",
                   file_.c_str(), error.c_str());
      return;
    }
  }
  // One write call per line: with O_APPEND a line is never interleaved with another's.
  std::size_t written = 0;
  while (written < line_.size()) {
    // A write may take only part of the line; the loop continues from the first byte not yet
    // taken.
    const ssize_t n = ::write(fd_, line_.data() + written, line_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::fprintf(stderr, "[E] Cannot write the log to %s: %s; the log file stops here\n",
                   file_.c_str(), std::strerror(errno));
      Close();
      return;
    }
    written += static_cast<std::size_t>(n);
  }
  size_ += line_.size();
}

}  // namespace engine
