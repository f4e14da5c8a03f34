/*
 * Pauses by setting the clock's scale to zero and restores the earlier scale on hiding or
 * disabling, whichever comes first.
 */
#include "game/ui/UIPause.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Clock.h"
#include "game/flow/AppController.h"

void UIPause::Show() {
  UIMenu::Show();
  // A second Show would otherwise store the zero scale as the one to restore.
  if (pausing) return;
  keptScale = GetClock().scale;
  GetClock().scale = 0.0f;
  pausing = true;
}

void UIPause::Hide() {
  Release();
  UIMenu::Hide();
}

void UIPause::OnDisabled() {
  Release();
}

void UIPause::Release() {
  if (!pausing) return;
  GetClock().scale = keptScale;
  pausing = false;
}

void UIPause::Resume() {
  Hide();
}

void UIPause::Home() {
  // Hiding first restores the clock before the quit begins.
  Hide();
  appController->Quit();
}

ENGINE_FIELDS(UIPause, UIMenu) {
  t.Method("Resume", &UIPause::Resume);
  t.Method("Home", &UIPause::Home);
}
