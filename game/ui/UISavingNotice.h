#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "toolkit/localization/LocalizedText.h"

class SavedDataController;

/// A small line on top of every screen saying that progress is not being kept: for a few
/// seconds the first time a save of the progress fails (the log has the details), and for the
/// whole run while the game plays without saving. Touches nothing.
class UISavingNotice : public engine::Component {
  ENGINE_TYPE(UISavingNotice)

 public:
  /// The progress whose failed saves are told.
  engine::Ref<SavedDataController> savedDataController;
  /// Active while the notice shows.
  engine::Ref<engine::SceneObject> panel;
  /// The notice's text.
  engine::Ref<Varn::LumoToolkit::Localization::LocalizedText> label;
  /// Text key for a failed save.
  std::string failedKey = "notice.notsaved";
  /// Text key for a run without saving.
  std::string notSavingKey = "notice.nosave";
  /// How long the failed-save notice stays, real seconds.
  float failedSeconds = 4.0f;

  /// Whether the notice shows now.
  bool Showing() const;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OnSaveFailed();
  void Show(const std::string& key);
  engine::Routine HideAfter(float seconds);

  bool failureShown_ = false;
};
