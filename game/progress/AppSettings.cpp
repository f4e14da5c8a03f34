/*
 * Keeps the saved sound and vibration switches and the running front ends in step. The getters
 * read the saved data and hold no copy of their own. A setter passes the new value to the front
 * end, writes it into the saved data and then asks for a save, while AwakeInstance replays the
 * stored values when the instance wakes.
 */
#include "game/progress/AppSettings.h"

#include "engine/assets/TypeRegistry.h"

#include "game/progress/SavedDataController.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/vibration/VibrationManager.h"

using Varn::LumoToolkit::Vibration::VibrationManager;

bool AppSettings::VibrationsEnabled() const {
  return savedDataController->SavedData().vibrationEnabled;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
  VibrationManager::Enabled = enabled;
  savedDataController->SavedData().vibrationEnabled = enabled;
  savedDataController->SaveData();
}

bool AppSettings::AudioEnabled() const {
  return savedDataController->SavedData().audioEnabled;
}

void AppSettings::SetAudioEnabled(bool enabled) {
  // The audio manager is optional: without one the choice is still stored and saved.
  if (audioManager) {
    audioManager->SetSFXEnabled(enabled);
    audioManager->SetMusicEnabled(enabled);
  }
  savedDataController->SavedData().audioEnabled = enabled;
  savedDataController->SaveData();
}

void AppSettings::AwakeInstance() {
  // Reads through savedDataController, which must be set by the time this instance wakes.
  VibrationManager::Enabled = VibrationsEnabled();
  if (audioManager) {
    const bool enabled = AudioEnabled();
    audioManager->SetSFXEnabled(enabled);
    audioManager->SetMusicEnabled(enabled);
  }
}

ENGINE_FIELDS(AppSettings, engine::Component) {
  t.Field("savedDataController", &AppSettings::savedDataController);
  t.Field("audioManager", &AppSettings::audioManager);
}
