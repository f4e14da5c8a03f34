#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

/// Keeps the last `capacity` log lines of every level while it lives (RAII), for the
/// inspector's log panel. Its lines' strings are reused, so steady logging allocates little
/// once the ring is full. Main thread only.
class LogHistory final : public LogSink {
 public:
  explicit LogHistory(std::size_t capacity = 200);
  ~LogHistory() override;
  LogHistory(const LogHistory&) = delete;
  LogHistory& operator=(const LogHistory&) = delete;

  /// Lines kept, at most the capacity.
  std::size_t Size() const { return size_; }
  /// Line `index`, 0 the oldest kept.
  const LogRecord& At(std::size_t index) const;
  /// Lines written since it was made, kept or not.
  std::size_t Total() const { return total_; }

  void Write(LogLevel level, std::string_view text, const Object* context) override;

 private:
  std::vector<LogRecord> ring_;
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  std::size_t total_ = 0;
};

}  // namespace engine
