#include "engine/platform/DataFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a finished rename survive a power cut; failing here loses nothing already written.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> DataFiles::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = ErrnoText();
    return std::nullopt;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = "read error";
    return std::nullopt;
  }
  return text;
}

bool DataFiles::WriteAtomically(const std::filesystem::path& file, std::string_view text,
                                std::string& error) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText();
    return false;
  }
  // mkostemp makes the file 0600; saved data is the user's own anyway.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  std::string writeError = written ? std::string() : ErrnoText();
  const bool closed = ::close(fd) == 0;
  if (!closed && writeError.empty()) writeError = ErrnoText();
  if (!written || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
    error = writeError.empty() ? ErrnoText() : writeError;
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

void DataFiles::RemoveStaleTemporaries(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  // The names mkostemp makes from the pattern in WriteAtomically: six characters after it.
  const std::string prefix = "." + file.filename().string() + ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && it->is_regular_file(ec))
      std::filesystem::remove(it->path(), ec);
  }
}

std::filesystem::path DataFiles::BrokenCopy(const std::filesystem::path& file, int index) {
  std::filesystem::path copy = file;
  copy += ".broken";
  if (index > 0) copy += "." + std::to_string(index);
  return copy;
}

std::optional<std::filesystem::path> DataFiles::KeepAside(const std::filesystem::path& file,
                                                          int keep, std::string& error) {
  if (keep < 1) keep = 1;
  std::error_code ec;
  std::filesystem::remove(BrokenCopy(file, keep - 1), ec);
  for (int i = keep - 2; i >= 0; --i) {
    const std::filesystem::path from = BrokenCopy(file, i);
    if (std::filesystem::exists(from, ec))
      std::filesystem::rename(from, BrokenCopy(file, i + 1), ec);
  }
  const std::filesystem::path target = BrokenCopy(file, 0);
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  SyncFolder(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
  return target;
}

}  // namespace engine
