#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/utils/UniqueInstance.h"

class SavedDataController;

/// The scene's holder of the sound and vibration switches: the menus read and change them here;
/// each change reaches the front ends and is saved at once.
class AppSettings : public Varn::LumoToolkit::UniqueInstance<AppSettings> {
  ENGINE_TYPE(AppSettings)

 public:
  engine::Ref<SavedDataController> savedDataController;

  /// The audio front end to switch; may be empty.
  Varn::LumoToolkit::AudioManager* AudioManager() const { return audioManager.TryGet(); }
  void SetAudioManager(Varn::LumoToolkit::AudioManager* manager) { audioManager = manager; }

  bool VibrationsEnabled() const;
  /// Switches the vibration front end, then stores and saves the value.
  void SetVibrationsEnabled(bool enabled);
  bool AudioEnabled() const;
  /// Switches the sound effects and music, then stores and saves the value.
  void SetAudioEnabled(bool enabled);

 protected:
  void AwakeInstance() override;

 private:
  engine::Ref<Varn::LumoToolkit::AudioManager> audioManager;
};
