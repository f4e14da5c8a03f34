/*
 * Stores the controller before OnSetup runs, so overrides can already use appController, and ties
 * the show sound to onShow.
 */
#include "game/ui/UIMenu.h"

#include "engine/assets/TypeRegistry.h"

#include "game/flow/AppController.h"

void UIMenu::Setup(AppController* controller) {
  appController = controller;
  onShow.Add([self = engine::Ref<UIMenu>(this)](const std::string&) {
    if (self) self->showSfx.Play(&self->GetTransform());
  });
  OnSetup();
}

ENGINE_FIELDS(UIMenu, Varn::LumoToolkit::UI::UIMenuBase) {
  t.Field("showSfx", &UIMenu::showSfx);
}
