#include "engine/platform/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserStorage.h"
#endif

namespace engine {
namespace {

// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

// strerror_r comes in two forms: the GNU one returns the text, the POSIX one (the browser
// build's C library) fills the buffer and returns a status.
[[maybe_unused]] const char* ErrorText(const char* text, const char* /*buffer*/) {
  return text;
}
[[maybe_unused]] const char* ErrorText(int /*status*/, const char* buffer) {
  return buffer;
}

// strerror_r: the save writer calls in from its own thread.
std::string ErrnoText() {
  const int code = errno;
  char buffer[256] = {};
  return ErrorText(::strerror_r(code, buffer, sizeof buffer), buffer);
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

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

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Makes a finished rename survive a power cut; failing here loses nothing already written.
// In the browser the folder lives in memory: it goes to the page's storage instead.
void SyncFolder(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
  (void)folder;
  BrowserStorage::Persist();
#else
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#endif
}

std::string TooLargeText(std::size_t size, std::size_t limit) {
  return std::to_string(size) + " bytes, more than a saved file may hold (" +
         std::to_string(limit) + ")";
}

bool Occupied(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

ReadResult DataFiles::Read(const std::filesystem::path& file, std::size_t maxBytes) {
  ReadResult result;
  // Non-blocking, so a pipe or device in the file's place cannot hold the start.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) {
    result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (result.status == ReadStatus::Unreadable) result.error = ErrnoText();
    return result;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    result.status = ReadStatus::Unreadable;
    result.error = ErrnoText();
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = ReadStatus::Unreadable;
    result.error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.status = ReadStatus::TooLarge;
    result.error = TooLargeText(static_cast<std::size_t>(info.st_size), maxBytes);
    return result;
  }
  // The size is only a hint (files of the proc file system say 0): read until the end, but
  // never past the limit.
  result.text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::Unreadable;
      result.error = ErrnoText();
      result.text.clear();
      return result;
    }
    if (n == 0) break;
    if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
      result.status = ReadStatus::TooLarge;
      result.error = TooLargeText(result.text.size() + static_cast<std::size_t>(n), maxBytes);
      result.text.clear();
      return result;
    }
    result.text.append(buffer, static_cast<std::size_t>(n));
  }
  result.status = ReadStatus::Read;
  return result;
}

bool DataFiles::WriteAtomically(const std::filesystem::path& file, std::string_view text,
                                std::string& error) {
  const std::filesystem::path target = FollowLinks(file);
  const std::filesystem::path folder = FolderOf(target);
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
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
  if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
    error = writeError.empty() ? ErrnoText() : writeError;
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

void DataFiles::RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::filesystem::path target = FollowLinks(file);
  // The names mkostemp makes from the pattern in WriteAtomically: six characters after it.
  const std::string prefix = "." + target.filename().string() + ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FolderOf(target), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code entryError;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
        it->is_regular_file(entryError))
      std::filesystem::remove(it->path(), entryError);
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
  const std::filesystem::path target = FollowLinks(file);
  // Shift only up to the first free slot: a rotation cut short leaves a gap, and filling it
  // drops nothing. Only with every slot taken does the oldest copy go.
  int free = 0;
  while (free < keep - 1 && Occupied(BrokenCopy(target, free))) ++free;
  std::error_code ec;
  if (free == keep - 1 && Occupied(BrokenCopy(target, free))) {
    std::filesystem::remove(BrokenCopy(target, free), ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
  }
  for (int i = free - 1; i >= 0; --i) {
    std::filesystem::rename(BrokenCopy(target, i), BrokenCopy(target, i + 1), ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
  }
  const std::filesystem::path copy = BrokenCopy(target, 0);
  std::filesystem::rename(target, copy, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  SyncFolder(FolderOf(target));
  return copy;
}

std::filesystem::path DataFiles::FollowLinks(const std::filesystem::path& file) {
  std::filesystem::path current = file;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) return current;
    const std::filesystem::path link = std::filesystem::read_symlink(current, ec);
    if (ec) return file;
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return file;
}

}  // namespace engine
