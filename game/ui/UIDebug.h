#pragma once

#include <functional>
#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Group.h"
#include "game/ui/UIMenu.h"
#include "toolkit/ui/TextWrapper.h"

class AppController;

namespace engine {
class Transform;
}

/// The debug panel's content: the full version, data reset, restart, quit, next level, fading
/// the rest of the UI, and the list of section templates to build the next level from.
class UIDebug : public engine::Component {
  ENGINE_TYPE(UIDebug)

 public:
  void ResetData();
  void RestartLevel();
  void QuitLevel();
  void LevelUp();
  /// Shows (true) or fades out (false) the rest of the UI.
  void ToggleUI(bool value);
  /// Builds and shows the level list: "DEFAULT LEVELS", then one entry per section template.
  void OpenLevels();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void UpdateInfo();
  void ClearSearchResult();
  void AddSearchResult(std::function<void()> action, const std::string& name);

  engine::Ref<Varn::LumoToolkit::TextWrapper> infos;
  engine::Ref<engine::ui::Group> ui;
  engine::Ref<AppController> app;
  engine::Ref<engine::Transform> searchResultList;
  engine::Ref<UIMenu> searchResultMenu;
  engine::Ref<engine::ui::Button> searchResultButtonPrefab;
};
