#pragma once

#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {

/// What happened on a device.
enum class InputEventType : std::uint8_t {
  POINTER_DOWN,
  POINTER_MOVE,
  POINTER_UP,
  KEY_DOWN,
  KEY_UP,
  TOUCH_DOWN,
  TOUCH_MOVE,
  TOUCH_UP,
  TOUCH_CANCEL,
  /// A character typed (text input, after the keyboard layout and composition).
  TEXT,
};

/// One raw input event, as a source reports it.
struct InputEvent {
  InputEventType type = InputEventType::POINTER_MOVE;
  /// Touch events: the finger id. Pointer events: the button, 0 being the primary one. Text
  /// events: the Unicode code point typed.
  int id = 0;
  /// Screen pixels from the bottom-left corner (pointer and touch events).
  Vec2 position{0.0f};
  /// Key events: the key.
  Key key = Key::NONE;

  static InputEvent PointerDown(Vec2 at, int button = 0) {
    return {InputEventType::POINTER_DOWN, button, at};
  }
  static InputEvent PointerMove(Vec2 to) { return {InputEventType::POINTER_MOVE, 0, to}; }
  static InputEvent PointerUp(Vec2 at, int button = 0) {
    return {InputEventType::POINTER_UP, button, at};
  }
  static InputEvent KeyDown(Key key) { return {InputEventType::KEY_DOWN, 0, Vec2(0.0f), key}; }
  static InputEvent KeyUp(Key key) { return {InputEventType::KEY_UP, 0, Vec2(0.0f), key}; }
  static InputEvent TouchDown(int finger, Vec2 at) {
    return {InputEventType::TOUCH_DOWN, finger, at};
  }
  static InputEvent TouchMove(int finger, Vec2 to) {
    return {InputEventType::TOUCH_MOVE, finger, to};
  }
  static InputEvent TouchUp(int finger, Vec2 at) { return {InputEventType::TOUCH_UP, finger, at}; }
  static InputEvent TouchCancel(int finger, Vec2 at) {
    return {InputEventType::TOUCH_CANCEL, finger, at};
  }
  static InputEvent Text(char32_t codepoint) {
    return {InputEventType::TEXT, static_cast<int>(codepoint)};
  }
};

/// Where input comes from (the window's devices, a script). A desktop source reports the
/// mouse's primary button both as the pointer and as touch 0, so the mouse is the finger.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Appends the events that happened since the last call, oldest first, to `events` (owned by
  /// the caller). Called once per frame, at the input stage.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
