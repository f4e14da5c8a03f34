/*
 * Show and Hide keep three things in step: the object's active flag, the animator's triggers and
 * the controller's record. Each resets the opposite trigger before firing its own, so a quick
 * reversal leaves no stale request.
 */
#include "toolkit/ui/UIMenuBase.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "toolkit/ui/UIMenusController.h"

namespace Varn::LumoToolkit::UI {

void UIMenuBase::Show() {
  // Comes before the triggers because GetAnimParameter ignores an animator whose object is
  // inactive.
  Owner().SetActive(true);
  if (toEnableOnShow) toEnableOnShow->SetActive(true);
  ResetTrigger("Hide");
  if (const auto show = GetAnimParameter("Show")) animator->SetTrigger(*show);
  onShow.Invoke(Owner().name);
  if (menuController) menuController->PushPopup(this);
}

void UIMenuBase::Hide() {
  onHide.Invoke(Owner().name);
  if (menuController) menuController->PopPopup(this);
  ResetTrigger("Show");
  // With a trigger, the object stays active until DisableNow, although the controller has already
  // dropped it.
  if (const auto hide = GetAnimParameter("Hide"))
    animator->SetTrigger(*hide);
  else
    Owner().SetActive(false);
}

bool UIMenuBase::OnBack() {
  // False lets the controller offer the key to the next older screen.
  if (!hideOnBack) return false;
  Hide();
  return true;
}

void UIMenuBase::DisableNow() {
  Owner().SetActive(false);
}

void UIMenuBase::OnInteraction(const std::string& interactionId) {
  onInteraction.Invoke(Owner().name, interactionId);
}

void UIMenuBase::ResetTrigger(std::string_view id) {
  if (const auto hash = GetAnimParameter(id)) animator->ResetTrigger(*hash);
}

std::optional<int> UIMenuBase::GetAnimParameter(std::string_view name) const {
  const engine::Animator* anim = animator.TryGet();
  // Reporting no parameter here makes Hide deactivate the screen directly instead of waiting for
  // an animation that cannot play.
  if (!anim || !anim->Owner().ActiveSelf()) return std::nullopt;
  for (const auto& parameter : anim->Parameters())
    if (parameter.name == name) return parameter.hash;
  return std::nullopt;
}

void UIMenuBase::SetMenuController(UIMenusController* controller) {
  menuController = controller;
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIMenuBase, engine::Component) {
  using Varn::LumoToolkit::UI::UIMenuBase;
  t.Field("animator", &UIMenuBase::animator);
  t.Field("toEnableOnShow", &UIMenuBase::toEnableOnShow);
  t.Field("hideOnBack", &UIMenuBase::hideOnBack);
  t.Method("Show", &UIMenuBase::Show);
  t.Method("Hide", &UIMenuBase::Hide);
  t.Method("DisableNow", &UIMenuBase::DisableNow);
}
