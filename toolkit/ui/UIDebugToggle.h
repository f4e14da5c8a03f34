#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Group.h"
#include "engine/ui/RichTextField.h"

namespace Varn::LumoToolkit::UI {

class UIHoldButton;

/// Opens and closes the debug panel behind an invisible toggle: while locked, a quick series
/// of taps opens the password prompt, and the right password opens the protected content
/// until the scene reloads. An optional hold button opens the panel too. Outside the authoring
/// environment the panel always starts locked.
class UIDebugToggle : public engine::Component {
  ENGINE_TYPE(UIDebugToggle)

 public:
  /// Keep the toggle invisible while closed even once unlocked.
  bool forceUnlockHideToggle = false;

  /// Opens (the password prompt while locked, the content once unlocked) or closes the panel.
  void SetEnabled(bool enabled);
  /// A tap on the toggle.
  void ToggleClicked();
  /// Unlocks and opens the content when the typed text is the password.
  void SubmitPassword();

  bool IsVisible() const { return isVisible; }
  bool PasswordLocked() const { return passwordLocked; }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::ui::Group> debugToggle;
  engine::Ref<engine::SceneObject> nonLockedPanel;
  engine::Ref<engine::SceneObject> lockedPanel;
  bool lockInEditor = false;
  int tryOpenTapCount = 4;
  /// Unscaled seconds.
  float maxTryOpenDt = 0.25f;
  engine::Ref<engine::SceneObject> passwordPanel;
  bool passwordLocked = true;
  /// The unlock password, a setting of the scene; empty never unlocks.
  std::string password;
  engine::Ref<UIHoldButton> holdUnlockButton;
  engine::Ref<engine::ui::RichTextField> passInput;
  engine::Ref<engine::ui::Button> passSumbitButton;
  double lastTryOpenTime = 0.0;
  int tryOpenCount = 0;
  bool isVisible = false;
};

}  // namespace Varn::LumoToolkit::UI
