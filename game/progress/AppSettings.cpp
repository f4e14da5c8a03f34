#include "game/progress/AppSettings.h"

#include "game/progress/SavedDataController.h"

bool AppSettings::VibrationsEnabled() const {
  return savedDataController->SavedData().vibrationEnabled;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
  savedDataController->SavedData().vibrationEnabled = enabled;
  savedDataController->SaveData();
}

bool AppSettings::AudioEnabled() const {
  return savedDataController->SavedData().audioEnabled;
}

void AppSettings::SetAudioEnabled(bool enabled) {
  savedDataController->SavedData().audioEnabled = enabled;
  savedDataController->SaveData();
}

void AppSettings::AwakeInstance() {}

ENGINE_FIELDS(AppSettings, engine::Component) {
  t.Field("savedDataController", &AppSettings::savedDataController);
}
