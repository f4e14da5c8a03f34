#include "game/ui/UIMenu.h"

#include "game/flow/AppController.h"

void UIMenu::Setup(AppController* controller) {
  appController = controller;
  OnSetup();
}

ENGINE_FIELDS(UIMenu, Varn::LumoToolkit::UI::UIMenuBase) {}
