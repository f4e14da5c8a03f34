/*
 * Stores log lines in a fixed ring of reused records, overwriting the oldest once full.
 */
#include "engine/core/LogHistory.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

// At least one slot, since the index arithmetic divides by the ring's size.
LogHistory::LogHistory(std::size_t capacity) : ring_(std::max<std::size_t>(1, capacity)) {
  Log::AddSink(this);
}

LogHistory::~LogHistory() {
  Log::RemoveSink(this);
}

const LogRecord& LogHistory::At(std::size_t index) const {
  // With capacity 3 and 4 lines written, next_ is 1, and slot 1 is the oldest.
  const std::size_t oldest = size_ < ring_.size() ? 0 : next_;
  return ring_[(oldest + index) % ring_.size()];
}

void LogHistory::Write(LogLevel level, std::string_view text, const Object* context) {
  LogRecord& record = ring_[next_];
  record.level = level;
  record.text.assign(text);
  if (context)
    record.context = context->DisplayName();
  else
    record.context.clear();
  next_ = (next_ + 1) % ring_.size();
  size_ = std::min(size_ + 1, ring_.size());
  ++total_;
}

}  // namespace engine
