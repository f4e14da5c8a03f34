/*
 * Passes the application root on to the coin counter, which must be assigned.
 */
#include "game/ui/UIHud.h"

#include "engine/assets/TypeRegistry.h"

#include "game/flow/AppController.h"

void UIHud::Setup(AppController* app) {
  uiCoins->Setup(app);
}

ENGINE_FIELDS(UIHud, engine::Component) {
  t.Field("uiCoins", &UIHud::uiCoins);
}
