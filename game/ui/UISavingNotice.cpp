/*
 * Puts up the notice when progress is not being kept. OnCreate hides the panel and listens for
 * failed saves; OnStart then shows the lasting text or catches up on an earlier failure.
 * OnSaveFailed shows its own text once and starts a routine that takes the panel down again.
 */
#include "game/ui/UISavingNotice.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/platform/App.h"
#include "game/progress/SavedDataController.h"

void UISavingNotice::OnCreate() {
  if (engine::SceneObject* shown = panel.TryGet()) shown->SetActive(false);
  if (SavedDataController* saved = savedDataController.TryGet())
    saved->onSaveFailed.Add([self = engine::Ref<UISavingNotice>(this)](const std::string&) {
      if (self) self->OnSaveFailed();
    });
}

void UISavingNotice::OnStart() {
  if (!engine::App::DataFolderWritable()) {
    Show(notSavingKey);
    return;
  }
  // The progress may have been loaded, and its first save refused, before this listened.
  if (SavedDataController* saved = savedDataController.TryGet();
      saved && saved->LastSave().status == Varn::LumoToolkit::Persistence::SaveStatus::Failed)
    OnSaveFailed();
}

bool UISavingNotice::Showing() const {
  const engine::SceneObject* shown = panel.TryGet();
  return shown && shown->ActiveSelf();
}

void UISavingNotice::OnSaveFailed() {
  // Once a run: the log has every later failure.
  if (failureShown_ || !engine::App::DataFolderWritable()) return;
  failureShown_ = true;
  Show(failedKey);
  StartRoutine(HideAfter(failedSeconds));
}

void UISavingNotice::Show(const std::string& key) {
  if (auto* text = label.TryGet()) text->ChangeKey(key);
  if (engine::SceneObject* shown = panel.TryGet()) shown->SetActive(true);
}

engine::Routine UISavingNotice::HideAfter(float seconds) {
  // Real time, so the notice also goes while game time stands still.
  co_await engine::WaitReal(seconds);
  // Looked up again, since the panel may have gone during the wait.
  if (engine::SceneObject* shown = panel.TryGet()) shown->SetActive(false);
}

ENGINE_FIELDS(UISavingNotice, engine::Component) {
  t.Field("savedDataController", &UISavingNotice::savedDataController);
  t.Field("panel", &UISavingNotice::panel);
  t.Field("label", &UISavingNotice::label);
  t.Field("failedKey", &UISavingNotice::failedKey);
  t.Field("notSavingKey", &UISavingNotice::notSavingKey);
  t.Field("failedSeconds", &UISavingNotice::failedSeconds);
}
