/*
 * Turns a stream of raw events into one steady picture of input per frame. BeginFrame first ages
 * the old state, then performs a pending release, then applies last frame's deferred events
 * followed by the source's new ones. Each Apply function asks Defer whether its finger, key or
 * pointer has already changed this frame; if so, the event goes to deferred_ for the next frame.
 * The changed marks stay set until StartFrame, so later events for the same control queue up
 * behind it in order.
 */
#include "engine/input/InputSystem.h"

#include <stdexcept>
#include <string>

namespace engine {

InputSystem::InputSystem(Runtime& runtime) {
  (void)runtime;
  events_.reserve(kMaxDeferred);
  deferred_.reserve(kMaxDeferred);
}

InputSystem::~InputSystem() = default;

// The old source is destroyed here, but its held input is released in the next BeginFrame, so
// state read during this frame stays the same.
InputSource* InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  source_ = std::move(source);
  releasePending_ = true;
  return source_.get();
}

const Touch& InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= touchCount_)
    throw std::out_of_range("touch index " + std::to_string(index) + " of " +
                            std::to_string(touchCount_));
  return touches_[static_cast<std::size_t>(index)];
}

void InputSystem::BeginFrame() {
  StartFrame();
  // Has to follow StartFrame, which would wipe the release marks, and precede Apply, so that a new
  // source's press of a just-released key waits a frame.
  if (releasePending_) ReleaseAll();
  // Events carried over from the last frame come before the new ones.
  events_.clear();
  // Leaves deferred_ empty, so Apply can push into it while events_ is being walked.
  std::swap(events_, deferred_);
  if (source_) source_->Poll(events_);
  for (const InputEvent& event : events_) Apply(event);
}

void InputSystem::StartFrame() {
  int kept = 0;
  // Packs surviving touches to the front in place. As kept never passes i, no unread touch is
  // overwritten and the oldest stays first.
  for (int i = 0; i < touchCount_; ++i) {
    const TouchPhase phase = touches_[i].phase;
    if (phase == TouchPhase::ENDED || phase == TouchPhase::CANCELED) continue;
    Touch& touch = touches_[kept];
    touch = touches_[i];
    touch.phase = TouchPhase::STATIONARY;
    touch.deltaPosition = Vec2(0.0f);
    frameStart_[kept] = touch.position;
    touchChanged_[kept] = false;
    ++kept;
  }
  touchCount_ = kept;
  keyDown_.reset();
  keyUp_.reset();
  pointerDown_ = false;
  pointerUp_ = false;
  pointerChanged_ = false;
  typedCount_ = 0;
}

void InputSystem::ReleaseAll() {
  releasePending_ = false;
  // These events came from the previous source and must not reach the state built from the new
  // one.
  deferred_.clear();
  for (int i = 0; i < touchCount_; ++i) {
    touches_[i].phase = TouchPhase::CANCELED;
    touchChanged_[i] = true;
  }
  keyUp_ = keyHeld_;
  keyHeld_.reset();
  if (pointerHeld_) {
    pointerHeld_ = false;
    pointerUp_ = true;
    pointerChanged_ = true;
  }
}

void InputSystem::Apply(const InputEvent& event) {
  switch (event.type) {
    case InputEventType::TOUCH_DOWN:
    case InputEventType::TOUCH_MOVE:
    case InputEventType::TOUCH_UP:
    case InputEventType::TOUCH_CANCEL:
      ApplyTouch(event);
      break;
    case InputEventType::KEY_DOWN:
    case InputEventType::KEY_UP:
      ApplyKey(event);
      break;
    case InputEventType::POINTER_DOWN:
    case InputEventType::POINTER_MOVE:
    case InputEventType::POINTER_UP:
      ApplyPointer(event);
      break;
    case InputEventType::TEXT:
      // With 40 characters in one frame, 32 are stored and 8 wait. The second check guards the
      // array when Defer has no room left.
      if (Defer(event, typedCount_ == kMaxTyped)) return;
      if (typedCount_ < kMaxTyped) typed_[typedCount_++] = static_cast<char32_t>(event.id);
      break;
  }
}

// False tells the caller to apply the event now, either because nothing conflicts or because the
// queue is full.
bool InputSystem::Defer(const InputEvent& event, bool changedThisFrame) {
  if (!changedThisFrame || deferred_.size() >= kMaxDeferred) return false;
  deferred_.push_back(event);
  return true;
}

int InputSystem::FindTouch(int fingerId) const {
  for (int i = 0; i < touchCount_; ++i)
    if (touches_[i].fingerId == fingerId) return i;
  return -1;
}

void InputSystem::ApplyTouch(const InputEvent& event) {
  const int index = FindTouch(event.id);
  if (index >= 0 && Defer(event, touchChanged_[index])) return;
  if (event.type == InputEventType::TOUCH_DOWN) {
    if (index >= 0) {
      // A second press of a finger still down means its release was lost: end the old touch
      // now and begin the new one next frame.
      touches_[index].phase = TouchPhase::CANCELED;
      touchChanged_[index] = true;
      deferred_.push_back(event);
      return;
    }
    if (touchCount_ == kMaxTouches) return;
    touches_[touchCount_] = Touch{event.id, event.position, Vec2(0.0f), TouchPhase::BEGAN};
    frameStart_[touchCount_] = event.position;
    touchChanged_[touchCount_] = true;
    ++touchCount_;
    return;
  }
  if (index < 0) return;  // a finger that never went down, or went past kMaxTouches
  Touch& touch = touches_[index];
  touch.position = event.position;
  // Measured from the frame's start, so several moves add up: from x 10 to 14 and then 18 gives 8,
  // and a return to 10 gives STATIONARY. Moves leave touchChanged_ unset, so a release can still
  // follow in the same frame.
  touch.deltaPosition = touch.position - frameStart_[index];
  switch (event.type) {
    case InputEventType::TOUCH_MOVE:
      touch.phase = touch.deltaPosition == Vec2(0.0f) ? TouchPhase::STATIONARY : TouchPhase::MOVED;
      break;
    case InputEventType::TOUCH_UP:
      touch.phase = TouchPhase::ENDED;
      touchChanged_[index] = true;
      break;
    default:
      touch.phase = TouchPhase::CANCELED;
      touchChanged_[index] = true;
      break;
  }
}

void InputSystem::ApplyKey(const InputEvent& event) {
  const auto index = static_cast<std::size_t>(event.key);
  if (event.key == Key::NONE || index >= keyHeld_.size()) return;
  // For down, up, down in one frame, the first down applies now, the up next frame and the last
  // down in the frame after.
  if (Defer(event, keyDown_[index] || keyUp_[index])) return;
  const bool down = event.type == InputEventType::KEY_DOWN;
  if (keyHeld_[index] == down) return;  // auto-repeat, or a release of a key not held
  keyHeld_[index] = down;
  (down ? keyDown_ : keyUp_)[index] = true;
}

void InputSystem::ApplyPointer(const InputEvent& event) {
  if (Defer(event, pointerChanged_)) return;
  pointerPosition_ = event.position;
  // Other buttons and plain moves update the position only.
  if (event.id != 0 || event.type == InputEventType::POINTER_MOVE) return;
  const bool down = event.type == InputEventType::POINTER_DOWN;
  if (pointerHeld_ == down) return;
  pointerHeld_ = down;
  (down ? pointerDown_ : pointerUp_) = true;
  pointerChanged_ = true;
}

}  // namespace engine
