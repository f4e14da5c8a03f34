/*
 * Backs the debug panel: its buttons forward to the AppController found in the scene, and its
 * level list lets a tester choose what is played next. OpenLevels empties the list, shows its
 * menu, then adds one cloned button per choice. Picking one writes the core controller's
 * debugForcedLevel and quits, so the choice has to be stored before Quit runs.
 */
#include "game/ui/UIDebug.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/assets/Clone.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "toolkit/utils/VersionData.h"
#include "toolkit/utils/VersionUtils.h"

void UIDebug::OnCreate() {
  // The reset, restart, quit, next level and level list actions all go through this reference, so
  // the scene needs an AppController when the panel is created.
  app = Owner().GetScene().FindFirst<AppController>();
}

void UIDebug::OnStart() {
  UpdateInfo();
}

void UIDebug::UpdateInfo() {
  if (!infos) return;
  const auto* version = Varn::LumoToolkit::VersionUtils::GetVersionData();
  // Without version data the label shows only its prefix.
  infos->SetText("Version : " + (version ? version->GetFullDebugVersion() : std::string()));
}

void UIDebug::ResetData() {
  app->ResetData();
}

void UIDebug::RestartLevel() {
  app->Restart();
}

void UIDebug::QuitLevel() {
  app->Quit();
}

void UIDebug::LevelUp() {
  app->DebugNextLevel();
}

void UIDebug::ToggleUI(bool value) {
  // Only the group's alpha changes; its objects stay active, so their state survives the toggle.
  ui->alpha = value ? 1.0f : 0.0f;
}

void UIDebug::ClearSearchResult() {
  engine::SceneObject& list = searchResultList->Owner();
  for (int i = 0; i < list.ChildCount(); ++i) engine::Destroy(list.Child(i));
}

void UIDebug::AddSearchResult(std::function<void()> action, const std::string& name) {
  engine::ui::Button* button =
      engine::Clone(searchResultButtonPrefab.Get(), &searchResultList->Owner());
  // A clone that fails drops this entry and leaves the rest of the list intact.
  if (!button) return;
  button->onClick.Add(std::move(action));
  if (auto* label = button->Owner().FindDown<engine::ui::RichText>(true)) label->SetText(name);
}

void UIDebug::OpenLevels() {
  ClearSearchResult();
  searchResultMenu->Show();
  // The handlers copy this Ref instead of capturing the panel, and each tests it on click, so they
  // need nothing from the panel itself.
  const engine::Ref<AppController> application = app;
  AddSearchResult(
      [application] {
        if (!application) return;
        // An empty forced level means no override, which brings back the normal level choice.
        application->coreGame->debugForcedLevel.clear();
        application->Quit();
      },
      "DEFAULT LEVELS");
  for (const auto& section : app->coreGame->def->sections) {
    // Empty slots in the section list get no button.
    if (!section) continue;
    AddSearchResult(
        [application, section] {
          if (!application) return;
          // The forced level becomes a list holding just this one section, replacing any earlier
          // choice.
          application->coreGame->debugForcedLevel = {section};
          application->Quit();
        },
        section->Owner().name);
  }
}

ENGINE_FIELDS(UIDebug, engine::Component) {
  t.Field("infos", &UIDebug::infos);
  t.Field("ui", &UIDebug::ui);
  t.Field("searchResultList", &UIDebug::searchResultList);
  t.Field("searchResultMenu", &UIDebug::searchResultMenu);
  t.Field("searchResultButtonPrefab", &UIDebug::searchResultButtonPrefab);
  t.Method("ResetData", &UIDebug::ResetData);
  t.Method("RestartLevel", &UIDebug::RestartLevel);
  t.Method("QuitLevel", &UIDebug::QuitLevel);
  t.Method("LevelUp", &UIDebug::LevelUp);
  t.Method("ToggleUI", &UIDebug::ToggleUI);
  t.Method("OpenLevels", &UIDebug::OpenLevels);
}
