/*
 * Taps, the hold button and password entry all end in SetEnabled, which picks the visible panels
 * from two flags: whether the panel is open and whether it is still locked. OnCreate settles the
 * lock first and then connects the optional controls. Nothing here locks the panel again after a
 * correct password.
 */
#include "toolkit/ui/UIDebugToggle.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "toolkit/ui/UIHoldButton.h"

namespace Varn::LumoToolkit::UI {

void UIDebugToggle::OnCreate() {
  passwordLocked = engine::App::Authoring() ? lockInEditor : true;
  // Must follow the lock choice above, because the toggle's alpha depends on it.
  SetEnabled(false);
  if (debugToggle) {
    if (auto* button = debugToggle->Get<engine::ui::Button>())
      button->onClick.Add([self = engine::Ref<UIDebugToggle>(this)] {
        // The callback keeps a Ref and tests it, so an event raised after this component is gone
        // does nothing.
        if (self) self->ToggleClicked();
      });
  }
  if (passSumbitButton)
    passSumbitButton->onClick.Add([self = engine::Ref<UIDebugToggle>(this)] {
      if (self) self->SubmitPassword();
    });
  if (holdUnlockButton)
    holdUnlockButton->onHold.Add([self = engine::Ref<UIDebugToggle>(this)] {
      if (self) self->SetEnabled(true);
    });
  // The edited text the event passes is not used: the field's own text is read.
  if (passInput)
    passInput->onEndEdit.Add([self = engine::Ref<UIDebugToggle>(this)](const std::string&) {
      if (self) self->SubmitPassword();
    });
}

void UIDebugToggle::SetEnabled(bool enabled) {
  if (lockedPanel) lockedPanel->SetActive(enabled && !passwordLocked);
  if (passwordPanel) passwordPanel->SetActive(enabled && passwordLocked);
  if (nonLockedPanel) nonLockedPanel->SetActive(enabled);
  // The closed toggle is drawn only when unlocked with forceUnlockHideToggle off; an open one is
  // always drawn.
  if (debugToggle)
    debugToggle->alpha = enabled || !(passwordLocked || forceUnlockHideToggle) ? 1.0f : 0.0f;
  isVisible = enabled;
}

void UIDebugToggle::ToggleClicked() {
  if (isVisible) {
    SetEnabled(false);
    return;
  }
  if (!passwordLocked) {
    SetEnabled(true);
    return;
  }
  const double now = GetClock().RealNow();
  // The limit applies to the gap between neighbouring taps, not to the whole series. With the
  // defaults, taps at 10.0, 10.2, 10.4 and 10.6 count 1 to 4 and the last opens; a gap of 0.3
  // restarts at 1.
  if (now - lastTryOpenTime > maxTryOpenDt)
    tryOpenCount = 1;
  else
    ++tryOpenCount;
  if (tryOpenCount >= tryOpenTapCount) SetEnabled(true);
  lastTryOpenTime = now;
}

void UIDebugToggle::SubmitPassword() {
  if (!passInput || password.empty() || passInput->GetText() != password) return;
  // Cleared before SetEnabled, which would otherwise show the password panel again.
  passwordLocked = false;
  SetEnabled(true);
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIDebugToggle, engine::Component) {
  using Varn::LumoToolkit::UI::UIDebugToggle;
  t.Field("debugToggle", &UIDebugToggle::debugToggle);
  t.Field("nonLockedPanel", &UIDebugToggle::nonLockedPanel);
  t.Field("lockedPanel", &UIDebugToggle::lockedPanel);
  t.Field("lockInEditor", &UIDebugToggle::lockInEditor);
  t.Field("tryOpenTapCount", &UIDebugToggle::tryOpenTapCount);
  t.Field("maxTryOpenDt", &UIDebugToggle::maxTryOpenDt);
  t.Field("passwordPanel", &UIDebugToggle::passwordPanel);
  t.Field("password", &UIDebugToggle::password);
  t.Field("holdUnlockButton", &UIDebugToggle::holdUnlockButton);
  t.Field("passInput", &UIDebugToggle::passInput);
  t.Field("passSumbitButton", &UIDebugToggle::passSumbitButton);
  t.Field("forceUnlockHideToggle", &UIDebugToggle::forceUnlockHideToggle);
  t.Method("ToggleClicked", &UIDebugToggle::ToggleClicked);
  t.Method("SubmitPassword", &UIDebugToggle::SubmitPassword);
}
