#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

/// Writes the log into a file while it lives (RAII): every line from `level` up, as
/// "2024-05-01T09:30:00.250Z [I] text (name)" (UTC). The file is appended to, with a first line
/// marking the run, and moved to RotatedPath() (replacing an older one) before it would pass
/// `rotateBytes`. A file that cannot be opened is reported with one warning and nothing is
/// written; a write that fails closes it with one line on stderr. Main thread only.
class LogFile final : public LogSink {
 public:
  /// Size at which the file is rotated by default, bytes.
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

  LogFile(std::filesystem::path file, LogLevel level, std::uintmax_t rotateBytes = kRotateBytes);
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  /// "puffball.1.log" beside "puffball.log".
  static std::filesystem::path RotatedPath(const std::filesystem::path& file);

  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& File() const { return file_; }

  void Write(LogLevel level, std::string_view text, const Object* context) override;

 private:
  bool Open(std::string& error);
  void Close();
  void Append(LogLevel level, std::string_view text, const Object* context);

  std::filesystem::path file_;
  LogLevel level_;
  std::uintmax_t rotateBytes_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::string line_;  // reused
};

}  // namespace engine
