/*
 * Connects the main menu to the saved settings and the player's progress. The toggles are loaded
 * from AppSettings once, in OnSetup, and write back through ToggleVibrate and ToggleAudio; the
 * version, best score and level number are read again at every Show, so they follow progress made
 * since the last visit.
 */
#include "game/ui/UIMainMenu.h"

#include "engine/assets/TypeRegistry.h"

#include "game/flow/AppController.h"
#include "game/progress/AppSettings.h"
#include "game/progress/LevelNumber.h"
#include "toolkit/utils/VersionData.h"
#include "toolkit/utils/VersionUtils.h"

void UIMainMenu::StartGame() {
  appController->Go();
}

void UIMainMenu::ToggleVibrate(bool on) {
  // With no settings instance the change is dropped.
  if (AppSettings* settings = AppSettings::Instance().TryGet()) settings->SetVibrationsEnabled(on);
}

void UIMainMenu::ToggleAudio(bool on) {
  if (AppSettings* settings = AppSettings::Instance().TryGet()) settings->SetAudioEnabled(on);
}

void UIMainMenu::InitVibrate() {
  AppSettings* settings = AppSettings::Instance().TryGet();
  // Set without notifying, so loading the stored value does not come back through the toggle's
  // change event as if the player had switched it.
  if (vibrationToggle && settings)
    vibrationToggle->SetIsOnWithoutNotify(settings->VibrationsEnabled());
}

void UIMainMenu::InitSounds() {
  AppSettings* settings = AppSettings::Instance().TryGet();
  if (soundsToggle && settings) soundsToggle->SetIsOnWithoutNotify(settings->AudioEnabled());
}

void UIMainMenu::OnSetup() {
  InitVibrate();
  InitSounds();
}

void UIMainMenu::Show() {
  UIMenu::Show();
  if (version) {
    using Varn::LumoToolkit::VersionUtils;
    if (const auto* data = VersionUtils::GetVersionData())
      version->SetText(data->GetVersionLongName());
  }
  // Init puts the value up directly, with no target to count towards, unlike the running score in
  // play.
  if (bestScore) bestScore->Init(appController->GetBestScore());
  if (level) level->Init(LevelNumber(appController->GetPlayerLevel()));
}

void UIMainMenu::Hide() {
  UIMenu::Hide();
}

ENGINE_FIELDS(UIMainMenu, UIMenu) {
  t.Field("version", &UIMainMenu::version);
  t.Field("level", &UIMainMenu::level);
  t.Field("bestScore", &UIMainMenu::bestScore);
  t.Field("vibrationToggle", &UIMainMenu::vibrationToggle);
  t.Field("soundsToggle", &UIMainMenu::soundsToggle);
  t.Method("StartGame", &UIMainMenu::StartGame);
  t.Method("ToggleVibrate", &UIMainMenu::ToggleVibrate);
  t.Method("ToggleAudio", &UIMainMenu::ToggleAudio);
}
