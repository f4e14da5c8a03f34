#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

/// This frame's touches, keys and pointer, read from an InputSource at the input stage of each
/// frame. Reach it with runtime.System<InputSystem>().
///
/// Each touch, key and the pointer change at most once per frame (a press, a release): an
/// event that would undo a change made earlier in the same frame waits for the next frame,
/// with the events after it on that finger, key or pointer. So a tap within one frame is
/// BEGAN, then ENDED, and a key pressed and let go within one frame is down, then up.
class InputSystem final : public RuntimeSystem {
 public:
  /// Most fingers tracked at once; further fingers are ignored.
  static constexpr int kMaxTouches = 10;

  explicit InputSystem(Runtime& runtime);
  ~InputSystem() override;

  /// Installs `source` (owned from now on; null for none). Whatever the previous source held
  /// down is released at the next frame: touches canceled, keys and the pointer up.
  InputSource* SetSource(std::unique_ptr<InputSource> source);
  /// Makes and installs a source of type S from `args`.
  template <class S, class... A>
  S& EmplaceSource(A&&... args) {
    auto source = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *source;
    SetSource(std::move(source));
    return ref;
  }
  /// The installed source, or null.
  InputSource* Source() const { return source_.get(); }

  /// Number of touches this frame.
  int TouchCount() const { return touchCount_; }
  /// Touch `index` (0 is the oldest) of this frame; throws std::out_of_range outside
  /// [0, TouchCount()).
  const Touch& GetTouch(int index) const;
  /// This frame's touches, oldest first.
  std::span<const Touch> Touches() const {
    return {touches_.data(), static_cast<std::size_t>(touchCount_)};
  }

  /// Whether `key` went down this frame.
  bool KeyDown(Key key) const { return Bit(keyDown_, key); }
  /// Whether `key` went up this frame.
  bool KeyUp(Key key) const { return Bit(keyUp_, key); }
  /// Whether `key` is down.
  bool KeyHeld(Key key) const { return Bit(keyHeld_, key); }

  /// The characters typed this frame, in order (at most kMaxTyped; more wait a frame).
  std::span<const char32_t> TypedText() const {
    return {typed_.data(), static_cast<std::size_t>(typedCount_)};
  }
  /// Most characters delivered in one frame.
  static constexpr int kMaxTyped = 32;

  /// Whether the pointer's primary button is down.
  bool PointerHeld() const { return pointerHeld_; }
  /// Whether the primary button went down this frame.
  bool PointerDown() const { return pointerDown_; }
  /// Whether the primary button went up this frame.
  bool PointerUp() const { return pointerUp_; }
  /// The pointer in screen pixels from the bottom-left corner.
  Vec2 PointerPosition() const { return pointerPosition_; }

  /// Frame stage 1: reads the source into this frame's state.
  void BeginFrame() override;
  /// Where the frame calls it (see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::INPUT;

 private:
  // Events that waited past the frame; more than this are applied at once instead.
  static constexpr std::size_t kMaxDeferred = 256;

  static bool Bit(const std::bitset<kKeyCount>& bits, Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < bits.size() && bits[index];
  }

  void StartFrame();
  void ReleaseAll();
  void Apply(const InputEvent& event);
  bool Defer(const InputEvent& event, bool changedThisFrame);
  void ApplyTouch(const InputEvent& event);
  void ApplyKey(const InputEvent& event);
  void ApplyPointer(const InputEvent& event);
  int FindTouch(int fingerId) const;

  std::unique_ptr<InputSource> source_;
  bool releasePending_ = false;
  std::vector<InputEvent> events_;
  std::vector<InputEvent> deferred_;

  std::array<Touch, kMaxTouches> touches_{};
  std::array<Vec2, kMaxTouches> frameStart_{};  // each touch's position when the frame began
  std::array<bool, kMaxTouches> touchChanged_{};
  int touchCount_ = 0;

  std::bitset<kKeyCount> keyHeld_;
  std::bitset<kKeyCount> keyDown_;
  std::bitset<kKeyCount> keyUp_;

  Vec2 pointerPosition_{0.0f};
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerChanged_ = false;

  std::array<char32_t, kMaxTyped> typed_{};
  int typedCount_ = 0;
};

}  // namespace engine
