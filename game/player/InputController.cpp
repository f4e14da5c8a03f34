/*
 * Polls the first touch once a frame and passes it on as listener calls. An unblocked touch-down
 * sets downValid, and only while that is set are moves and the end forwarded. The current listener
 * is asked for afresh each time, so after a state change in the middle of a hold the moves go to
 * the new one, while the one that took the touch-down is kept for EndTouch.
 */
#include "game/player/InputController.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "game/flow/CoreController.h"
#include "game/player/IInputsListener.h"
#include "toolkit/ui/UIUtils.h"

namespace {

// The first touch of this frame, or null.
const engine::Touch* FirstTouch(engine::Runtime& runtime) {
  const engine::InputSystem& input = runtime.System<engine::InputSystem>();
  return input.TouchCount() > 0 ? &input.GetTouch(0) : nullptr;
}

bool InPhase(engine::Runtime& runtime, engine::TouchPhase a,
             engine::TouchPhase b = engine::TouchPhase::CANCELED) {
  const engine::Touch* touch = FirstTouch(runtime);
  // CANCELED as the default second phase never matches on its own: a cancelled touch matches
  // no query.
  return touch && touch->phase != engine::TouchPhase::CANCELED &&
         (touch->phase == a || touch->phase == b);
}

}  // namespace

engine::Vec2 InputController::GetTouchPos() const {
  const engine::Touch* touch = FirstTouch(GetRuntime());
  // Zero is also a real screen corner, so OnFrame checks the touch's phase before it forwards the
  // position.
  return touch ? touch->position : engine::Vec2(0.0f);
}

bool InputController::TouchDown() const {
  return InPhase(GetRuntime(), engine::TouchPhase::BEGAN);
}

bool InputController::TouchHold() const {
  return InPhase(GetRuntime(), engine::TouchPhase::MOVED, engine::TouchPhase::STATIONARY);
}

bool InputController::TouchUp() const {
  return InPhase(GetRuntime(), engine::TouchPhase::ENDED);
}

bool InputController::TouchCanceled() const {
  const engine::Touch* touch = FirstTouch(GetRuntime());
  return touch && touch->phase == engine::TouchPhase::CANCELED;
}

void InputController::OnFrame() {
  const engine::Vec2 pos = GetTouchPos();
  const engine::Vec3 screen(pos.x, pos.y, 0.0f);
  // Only a finger coming down asks the UI what lies under it.
  if (TouchDown() && !Varn::LumoToolkit::UIUtils::IsInputBlocked(pos)) {
    IInputsListener* listener = core->GetCurrentInputsListener();
    if (listener) listener->InputDown(screen);
    holder = listener;
    // A listener that is not an engine object leaves this empty, and EndTouch then reaches it only
    // if it is still the current one.
    holderObject = dynamic_cast<engine::Object*>(listener);
    // Set even when there was no listener, so one that becomes current during the hold still gets
    // the moves and the end.
    downValid = true;
    return;
  }
  if (!downValid) return;
  if (TouchHold()) {
    if (IInputsListener* listener = core->GetCurrentInputsListener()) listener->InputMove(screen);
  } else if (TouchUp()) {
    EndTouch(&IInputsListener::InputUp);
  } else if (TouchCanceled()) {
    EndTouch(&IInputsListener::InputCancel);
  }
}

void InputController::OnAppFocused(bool focused) {
  // The finger's end may never arrive once the app is in the background.
  if (!focused && downValid) EndTouch(&IInputsListener::InputCancel);
}

void InputController::EndTouch(EndCall end) {
  // The tracking state is copied and cleared before the calls, so a handler that leads back here
  // finds no touch left to end.
  downValid = false;
  IInputsListener* current = core->GetCurrentInputsListener();
  IInputsListener* took = holderObject ? holder : nullptr;
  holder = nullptr;
  holderObject = nullptr;
  if (current) (current->*end)();
  // Skipped when both are the same, so one listener gets a single end per touch.
  if (took && took != current) (took->*end)();
}

ENGINE_FIELDS(InputController, engine::Component) {
  t.Field("core", &InputController::core);
  t.Field("downValid", &InputController::downValid, engine::FieldFlags::Runtime);
}
