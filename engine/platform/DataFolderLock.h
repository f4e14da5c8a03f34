#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// An exclusive hold on a data folder while the object lives, so that one game at a time
/// writes it: an advisory lock (flock) on a lock file in the folder. The system drops the lock
/// with the process, also when it is killed; the file stays and holds the owner's process id.
class DataFolderLock {
 public:
  /// The lock file's name in the data folder.
  static constexpr const char* kFileName = "puffball.lock";

  /// The outcome of TryTake.
  enum class Status {
    Held,    ///< this object holds the folder
    Busy,    ///< another holder (another game) has it
    Failed,  ///< the lock file could not be made or locked; see Error()
  };

  /// Takes the lock of `folder` (which must exist) without waiting.
  static DataFolderLock TryTake(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  /// Releases the lock when held, once the save writer has written what it was handed.
  ~DataFolderLock();

  Status GetStatus() const { return status_; }
  bool Held() const { return status_ == Status::Held; }
  /// Why the lock failed (Failed), or what the lock file says about its holder (Busy:
  /// "process 1234"; empty when it says nothing).
  const std::string& Detail() const { return detail_; }
  /// The lock file.
  const std::filesystem::path& File() const { return file_; }

 private:
  DataFolderLock(Status status, int fd, std::filesystem::path file, std::string detail);

  Status status_;
  int fd_;
  std::filesystem::path file_;
  std::string detail_;
};

}  // namespace engine
