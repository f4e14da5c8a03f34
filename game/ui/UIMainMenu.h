#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIMenu.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"

/// The main menu: the next level's number, the best score, the version, the sound and
/// vibration switches, and the control that starts the level.
class UIMainMenu : public UIMenu {
  ENGINE_TYPE(UIMainMenu)

 public:
  /// Starts the warmed-up level.
  void StartGame();
  /// Switches vibrations on or off.
  void ToggleVibrate(bool on);
  /// Switches sound on or off.
  void ToggleAudio(bool on);
  /// Sets the vibration toggle to the setting.
  void InitVibrate();
  /// Sets the sound toggle to the setting.
  void InitSounds();

  void Show() override;
  void Hide() override;
  void OnSetup() override;

 private:
  engine::Ref<Varn::LumoToolkit::TextWrapper> version;
  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> level;
  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> bestScore;
  engine::Ref<engine::ui::Toggle> vibrationToggle;
  engine::Ref<engine::ui::Toggle> soundsToggle;
};
