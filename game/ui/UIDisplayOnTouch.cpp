/*
 * Keeps a hand graphic on the pointer and drives its animator's IsVisible flag from whether the
 * pointer is held. isShown mirrors that flag, so OnFrame sets it only on a change.
 */
#include "game/ui/UIDisplayOnTouch.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "game/flow/CoreDef.h"

void UIDisplayOnTouch::OnStart() {
  // Sent without comparing to isShown, so the animator starts out hidden whatever its own default
  // is.
  SetVisible(false);
}

void UIDisplayOnTouch::SetVisible(bool visible) {
  isShown = visible;
  humanHandAnim->SetBool("IsVisible", visible);
}

void UIDisplayOnTouch::OnFrame() {
  if (!coreDef->showHumanHand) {
    // Turning the option off while the hand is up hides it once; later frames do nothing.
    if (isShown) SetVisible(false);
    return;
  }
  const engine::InputSystem& input = GetRuntime().System<engine::InputSystem>();
  const bool held = input.PointerHeld();
  // The overlay canvas places its objects in screen pixels.
  engine::Transform& hand = humanHandAnim->GetTransform();
  const engine::Vec2 at = input.PointerPosition();
  // Moved even while hidden, so the hand is already in place when a press shows it; its depth is
  // kept.
  hand.SetPosition(engine::Vec3(at.x, at.y, hand.Position().z));
  if (held != isShown) SetVisible(held);
}

ENGINE_FIELDS(UIDisplayOnTouch, engine::Component) {
  t.Field("CoreDef", &UIDisplayOnTouch::coreDef);
  t.Field("humanHandAnim", &UIDisplayOnTouch::humanHandAnim);
}
