/*
 * Replays scheduled input events, using the number of polls so far as the frame clock. The helpers
 * all end in Schedule, which keeps undelivered entries sorted by frame, so Poll only walks forward
 * from next_ until it meets a later frame.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

// The search starts at next_, so a late event never lands among delivered entries. With reads_ at
// 5, an event for frame 2 goes ahead of those for frame 5 and leaves with the next Poll. Equal
// frames keep their scheduling order.
void ScriptedInputSource::Schedule(std::int64_t frame, const InputEvent& event) {
  const auto at =
      std::upper_bound(entries_.begin() + static_cast<std::ptrdiff_t>(next_), entries_.end(), frame,
                       [](std::int64_t f, const Entry& e) { return f < e.frame; });
  entries_.insert(at, Entry{frame, event});
}

void ScriptedInputSource::Press(std::int64_t frame, Vec2 at) {
  // Remembered when scheduled, not when delivered, so Release and Cancel use the position from the
  // latest call, whatever its frame.
  pointer_ = at;
  Schedule(frame, InputEvent::PointerDown(at));
  Schedule(frame, InputEvent::TouchDown(0, at));
}

void ScriptedInputSource::MoveTo(std::int64_t frame, Vec2 to) {
  pointer_ = to;
  Schedule(frame, InputEvent::PointerMove(to));
  Schedule(frame, InputEvent::TouchMove(0, to));
}

void ScriptedInputSource::Release(std::int64_t frame) {
  Schedule(frame, InputEvent::PointerUp(pointer_));
  Schedule(frame, InputEvent::TouchUp(0, pointer_));
}

void ScriptedInputSource::Cancel(std::int64_t frame) {
  Schedule(frame, InputEvent::PointerUp(pointer_));
  Schedule(frame, InputEvent::TouchCancel(0, pointer_));
}

std::int64_t ScriptedInputSource::Drag(std::int64_t frame, Vec2 from, Vec2 to, int moves,
                                       int holdFrames) {
  Press(frame, from);
  for (int i = 1; i <= moves; ++i)
    MoveTo(frame + i, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
  // From frame 10 with 4 moves and 2 hold frames, moves fall on 11 to 14 and the release on 17.
  // With no moves the finger lifts at `from` on the frame after the press and hold.
  const std::int64_t release = frame + std::max(0, moves) + std::max(0, holdFrames) + 1;
  Release(release);
  return release;
}

void ScriptedInputSource::Type(std::int64_t frame, std::u32string_view text) {
  for (char32_t c : text) Schedule(frame, InputEvent::Text(c));
}

void ScriptedInputSource::KeyDown(std::int64_t frame, Key key) {
  Schedule(frame, InputEvent::KeyDown(key));
}

void ScriptedInputSource::KeyUp(std::int64_t frame, Key key) {
  Schedule(frame, InputEvent::KeyUp(key));
}

void ScriptedInputSource::TouchDown(std::int64_t frame, int finger, Vec2 at) {
  Schedule(frame, InputEvent::TouchDown(finger, at));
}

void ScriptedInputSource::TouchMove(std::int64_t frame, int finger, Vec2 to) {
  Schedule(frame, InputEvent::TouchMove(finger, to));
}

void ScriptedInputSource::TouchUp(std::int64_t frame, int finger, Vec2 at) {
  Schedule(frame, InputEvent::TouchUp(finger, at));
}

void ScriptedInputSource::TouchCancel(std::int64_t frame, int finger, Vec2 at) {
  Schedule(frame, InputEvent::TouchCancel(finger, at));
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
  while (next_ < entries_.size() && entries_[next_].frame <= reads_)
    events.push_back(entries_[next_++].event);
  // Once all is delivered, the list starts afresh instead of growing through a long script.
  if (next_ == entries_.size()) {
    entries_.clear();
    next_ = 0;
  }
  ++reads_;
}

}  // namespace engine
