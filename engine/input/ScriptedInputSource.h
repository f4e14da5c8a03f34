#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

/// Input from a script, for tests and the autopilot. Events are scheduled by frame, counted
/// from the first frame that reads the source once it is installed (frame 0); events scheduled
/// for a frame already read arrive with the next one. Press, MoveTo, Release and Cancel act as
/// the desktop mouse does: the pointer's primary button and touch 0 together. Scheduling may
/// allocate; reading allocates nothing.
class ScriptedInputSource final : public InputSource {
 public:
  /// The frame the next read delivers: 0 until the source is first read.
  std::int64_t NextFrame() const { return reads_; }
  /// Events not delivered yet.
  std::size_t Pending() const { return entries_.size() - next_; }
  /// Whether every scheduled event has been delivered.
  bool Done() const { return Pending() == 0; }

  /// Schedules a raw event for `frame`, after the events already scheduled for that frame.
  void Schedule(std::int64_t frame, const InputEvent& event);

  /// The mouse-like finger goes down at `at` (screen pixels from the bottom-left corner).
  void Press(std::int64_t frame, Vec2 at);
  /// The mouse-like finger moves to `to`.
  void MoveTo(std::int64_t frame, Vec2 to);
  /// The mouse-like finger lifts at the last position given to Press or MoveTo.
  void Release(std::int64_t frame);
  /// The mouse-like finger's touch is canceled and the pointer's button let go.
  void Cancel(std::int64_t frame);
  /// Press at `from` on `frame`, then `moves` evenly spaced moves ending at `to`, one per frame,
  /// then `holdFrames` frames without movement, then the release. Returns the release's frame.
  std::int64_t Drag(std::int64_t frame, Vec2 from, Vec2 to, int moves, int holdFrames = 0);

  /// Characters typed on `frame`, in order.
  void Type(std::int64_t frame, std::u32string_view text);
  void KeyDown(std::int64_t frame, Key key);
  void KeyUp(std::int64_t frame, Key key);

  /// Further fingers, by id (touch only, no pointer).
  void TouchDown(std::int64_t frame, int finger, Vec2 at);
  void TouchMove(std::int64_t frame, int finger, Vec2 to);
  void TouchUp(std::int64_t frame, int finger, Vec2 at);
  void TouchCancel(std::int64_t frame, int finger, Vec2 at);

  /// The same, delivered with the next frame that reads the source.
  void Press(Vec2 at) { Press(NextFrame(), at); }
  void MoveTo(Vec2 to) { MoveTo(NextFrame(), to); }
  void Release() { Release(NextFrame()); }
  void Cancel() { Cancel(NextFrame()); }
  void KeyDown(Key key) { KeyDown(NextFrame(), key); }
  void KeyUp(Key key) { KeyUp(NextFrame(), key); }

  void Poll(std::vector<InputEvent>& events) override;

 private:
  struct Entry {
    std::int64_t frame;
    InputEvent event;
  };

  std::vector<Entry> entries_;  // by frame, then in scheduling order
  std::size_t next_ = 0;        // first entry not delivered
  std::int64_t reads_ = 0;
  Vec2 pointer_{0.0f};
};

}  // namespace engine
