/*
 * Registers the menus found under its object, then shows the default one and hides the rest. Menus
 * report back through PushPopup and PopPopup as they show and hide, and the back key walks that
 * record from its newest entry.
 */
#include "toolkit/ui/UIMenusController.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"

namespace Varn::LumoToolkit::UI {

void UIMenusController::OnCreate() {
  // Must run before any Show, since a menu without a controller is not recorded for the back key.
  InitSubMenus();
  if (defaultMenu) {
    defaultMenu->Show();
    HideAllExcept(defaultMenu);
  } else {
    HideAll();
  }
}

void UIMenusController::InitSubMenus() {
  std::vector<UIMenuBase*> found;
  Owner().FindAllDown(found, true);
  allSubMenus.assign(found.begin(), found.end());
  for (const auto& menu : allSubMenus) InitSubMenu(*menu);
}

void UIMenusController::InitSubMenu(UIMenuBase& menu) {
  menu.SetMenuController(this);
}

void UIMenusController::HideAll() {
  // An empty reference spares no menu.
  HideAllExcept(nullptr);
}

void UIMenusController::HideAllExcept(const engine::Ref<UIMenuBase>& except) {
  for (const auto& menu : allSubMenus) {
    if (except && menu == except) continue;
    // Menus already hidden get the call too, so their onHide is raised as well.
    if (menu) menu->Hide();
  }
}

void UIMenusController::ShowDebug(bool state) {
  (void)state;
}

void UIMenusController::PushPopup(UIMenuBase* popup) {
  popupStack.emplace_back(popup);
}

void UIMenusController::PopPopup(UIMenuBase* popup) {
  // Removes every entry of the menu, as showing it twice records it twice: A, B, A becomes B.
  std::erase_if(popupStack,
                [popup](const engine::Ref<UIMenuBase>& entry) { return entry == popup; });
}

void UIMenusController::OnFrame() {
  // The device's back button arrives as the escape key.
  if (!GetRuntime().System<engine::InputSystem>().KeyUp(engine::Key::ESCAPE)) return;
  // Hiding edits the stack: walk a copy, newest first.
  backWalk_.assign(popupStack.begin(), popupStack.end());
  // Stops at the first menu that accepts. If the newest refuses, the one below is asked; if all
  // refuse, nothing closes.
  for (auto it = backWalk_.rbegin(); it != backWalk_.rend(); ++it)
    if (*it && (*it)->OnBack()) break;
  backWalk_.clear();
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIMenusController, engine::Component) {
  using Varn::LumoToolkit::UI::UIMenusController;
  t.Field("defaultMenu", &UIMenusController::defaultMenu);
  t.Method("HideAll", &UIMenusController::HideAll);
}
