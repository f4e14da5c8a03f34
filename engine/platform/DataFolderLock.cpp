#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/SaveWriter.h"

namespace engine {
namespace {

// The holder's note in the lock file: "process <id>"; empty when there is none.
std::string ReadHolder(int fd) {
  char text[64] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string holder(text, static_cast<std::size_t>(n));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
  return holder.starts_with("process ") ? holder : std::string();
}

void WriteHolder(int fd) {
  const std::string text = "process " + std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  // A note for people; the lock itself is what counts.
  (void)!::pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

DataFolderLock DataFolderLock::TryTake(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / kFileName;
  // Close-on-exec: a program the game starts (a link opener) must not inherit the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return DataFolderLock(Status::Failed, -1, std::move(file), std::strerror(errno));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    std::string detail = error == EWOULDBLOCK ? ReadHolder(fd) : std::strerror(error);
    ::close(fd);
    return DataFolderLock(error == EWOULDBLOCK ? Status::Busy : Status::Failed, -1, std::move(file),
                          std::move(detail));
  }
  WriteHolder(fd);
  return DataFolderLock(Status::Held, fd, std::move(file), {});
}

DataFolderLock::DataFolderLock(Status status, int fd, std::filesystem::path file,
                               std::string detail)
    : status_(status), fd_(fd), file_(std::move(file)), detail_(std::move(detail)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : status_(other.status_),
      fd_(std::exchange(other.fd_, -1)),
      file_(std::move(other.file_)),
      detail_(std::move(other.detail_)) {
  other.status_ = Status::Failed;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    status_ = std::exchange(other.status_, Status::Failed);
    fd_ = std::exchange(other.fd_, -1);
    file_ = std::move(other.file_);
    detail_ = std::move(other.detail_);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ < 0) return;
  // The next game may start once the lock goes: every save handed over is on the disk first.
  SaveWriter::Shared().Wait();
  // Closing the last descriptor releases the lock.
  ::close(fd_);
}

}  // namespace engine
