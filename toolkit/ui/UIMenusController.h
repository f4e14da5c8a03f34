#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ui/UIMenuBase.h"

namespace Varn::LumoToolkit::UI {

/// Registers every screen at or below its object when created, shows the default one, and
/// keeps the shown screens in the order of their Show calls; releasing the back key (the
/// escape key) closes the newest shown screen that accepts it.
class UIMenusController : public engine::Component {
  ENGINE_TYPE(UIMenusController)

 public:
  /// Optional; shown when the controller is created, every other screen hidden.
  engine::Ref<UIMenuBase> defaultMenu;

  /// Every screen registered at creation, inactive ones included, in hierarchy order.
  const std::vector<engine::Ref<UIMenuBase>>& AllSubMenus() const { return allSubMenus; }
  /// Shown screens, oldest first; a screen shown twice is there twice.
  const std::vector<engine::Ref<UIMenuBase>>& PopupStack() const { return popupStack; }

  /// Hides every registered screen, shown or not.
  void HideAll();
  /// Hides every registered screen but `except` (none: all).
  void HideAllExcept(const engine::Ref<UIMenuBase>& except);
  /// Has no effect.
  void ShowDebug(bool state);
  /// Records `popup` as shown, even when it already is.
  void PushPopup(UIMenuBase* popup);
  /// Removes every record of `popup`.
  void PopPopup(UIMenuBase* popup);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  /// Registers one screen with this controller.
  virtual void InitSubMenu(UIMenuBase& menu);

 private:
  void InitSubMenus();

  std::vector<engine::Ref<UIMenuBase>> allSubMenus;
  std::vector<engine::Ref<UIMenuBase>> popupStack;
  std::vector<engine::Ref<UIMenuBase>> backWalk_;  // reused copy of the stack for the back key
};

}  // namespace Varn::LumoToolkit::UI
