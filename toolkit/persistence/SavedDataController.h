#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/platform/SaveDelivery.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/SavingTime.h"
#include "toolkit/persistence/PersitantDataUtils.h"

namespace Varn::LumoToolkit::Persistence {

/// Holds one saved record of type T, stored as a JSON file at `dataPath` below the data
/// folder. The record is loaded on first use; when there is no usable file the initial data
/// (FillInitialData) replaces it and is saved at once. Saving is explicit and writes the whole
/// file, off the main thread: at the start of the next frame the record's text is made (once
/// for all the saves a frame asked for) and handed to the save writer (engine::SaveWriter),
/// which replaces the file atomically; its outcome is taken in at the start of a later frame.
/// A save counts as saved only then, once the file holds it (LastSave): a process killed after
/// that keeps it. Before the process may be stopped (the app paused, focus lost, quit) the
/// controller waits for the writer, and a controller that goes first hands over what it was
/// asked to save and waits for it to reach the disk. A file that is there but could not be read
/// (or moved aside when damaged) is never saved over: every save is then refused with an error
/// until a later load reads it.
template <class T>
class SavedDataController : public engine::Component {
 public:
  /// Raised at the start of every save.
  engine::Event<> onStoredPlayerDataUpdated;
  /// Raised after a save that did not reach the file (it failed, or was refused to keep a file
  /// that could not be read), with the reason: at once for a refusal, once the writer's outcome
  /// is in for a failed write.
  engine::Event<const std::string&> onSaveFailed;

  /// The record, loaded on first use.
  T& SavedData() {
    if (!savedData) LoadData();
    return *savedData;
  }
  /// Replaces the record in memory; nothing is saved.
  void SetSavedData(T data) { savedData = std::move(data); }

  /// Raises onStoredPlayerDataUpdated, then saves the record (loading it first if needed):
  /// its text is made at the start of the next frame (or at a flush), once however many saves
  /// the frame asked for, from what the record then holds, and handed to the save writer.
  void SaveData() {
    const engine::SavingTime::Scope counted;
    try {
      onStoredPlayerDataUpdated.Invoke();
    } catch (const std::exception& e) {
      engine::Log::Error(e.what(), this);
    }
    SavedData();
    Write();
  }

  /// Replaces the record by fresh initial data and saves it.
  void ResetData() {
    SetSavedData(GetInitialData());
    SaveData();
  }

  /// What became of the latest save: Pending until the writer has replaced the file with the
  /// latest record asked for, Saved then; Failed or NotSaving as that save was. Saved before
  /// the first.
  const SaveResult& LastSave() const { return lastSave; }

  /// Waits until the writer has written (or failed) every save handed over, and takes the
  /// outcomes in: LastSave is then final.
  void Flush() { engine::SaveWriter::Shared().Flush(); }

  /// The app goes to the background: the process may be stopped from now on.
  void OnAppPaused(bool paused) override {
    if (paused) Flush();
  }
  void OnAppFocused(bool focused) override {
    if (!focused) Flush();
  }
  void OnAppQuit() override { Flush(); }

  /// The file's path below the data folder.
  const std::string& DataPath() const { return dataPath; }
  void SetDataPath(std::string path) { dataPath = std::move(path); }

  static void DescribeFields(engine::TypeBuilder<SavedDataController>& t) {
    t.Field("dataPath", &SavedDataController::dataPath);
  }

 protected:
  /// Fills a freshly constructed record with the start values.
  virtual void FillInitialData(T& initialData) = 0;
  /// JSON pointers a file must hold to be this record's file (see PersitantDataUtils::Load);
  /// a file lacking one is damaged. None by default.
  virtual std::span<const std::string_view> RequiredMembers() const { return {}; }

  void OnCreate() override {
    // Made now, with the scene: the first save may come while the runtime walks its systems
    // (a button's click runs inside the pointer input's stage), when none may be added.
    if (engine::Runtime* runtime = Owner().GetScene().GetRuntime())
      runtime->template System<engine::SaveDelivery>();
  }

  void OnDestroyed() override {
    if (due) HandOver();
    // Taken in as well, so that a last save that failed still gets its error line.
    if (writing > 0) engine::SaveWriter::Shared().Flush();
  }

 private:
  void LoadData() {
    // Its saves will need the writer: started now, outside any frame.
    if (engine::App::DataFolderWritable()) engine::SaveWriter::Shared().Start();
    T data{};
    const LoadResult loaded = PersitantDataUtils::Load(dataPath, data, RequiredMembers());
    keptFrom = loaded.mayReplace ? std::string() : loaded.problem;
    if (loaded.status == LoadStatus::Loaded) {
      savedData = std::move(data);
      return;
    }
    // Kept in place before the save: what a listener of the save changes is what stays.
    savedData = GetInitialData();
    SaveData();
  }

  // The one way a record reaches its file.
  void Write() {
    if (!engine::App::DataFolderWritable()) {
      lastSave = SaveResult{SaveStatus::NotSaving, "playing without saving"};
      return;
    }
    if (!keptFrom.empty()) {
      const std::string file = PersitantDataUtils::GetFullPersitantPath(dataPath);
      engine::Log::Error(
          "Not saving " + file + ": it could not be loaded (" + keptFrom + ") and is kept as it is",
          this);
      Report(SaveResult{SaveStatus::Failed, file + " could not be loaded: " + keptFrom});
      return;
    }
    lastSave = SaveResult{SaveStatus::Pending, "still being written"};
    if (due) return;  // the text is made once for the frame
    due = true;
    engine::SaveWriter::Shared().Defer([self = engine::Ref<SavedDataController>(this)] {
      if (SavedDataController* controller = self.TryGet()) controller->HandOver();
    });
    // The text is made, and the outcome taken in, at the start of this runtime's frames; the
    // delivery was made with the controller, unless its object was never active.
    if (engine::Runtime* runtime = Owner().GetScene().GetRuntime())
      runtime->template System<engine::SaveDelivery>();
  }

  // Makes the record's text and hands it to the writer.
  void HandOver() {
    if (!due) return;
    due = false;
    const SaveResult handed = PersitantDataUtils::SaveDataInBackground(
        dataPath, *savedData,
        [self = engine::Ref<SavedDataController>(this)](const engine::SaveOutcome& outcome) {
          if (SavedDataController* controller = self.TryGet()) controller->TakeIn(outcome);
        });
    if (handed.status != SaveStatus::Pending) {
      Report(handed);
      return;
    }
    ++writing;
  }

  // The writer's outcome of one save handed over.
  void TakeIn(const engine::SaveOutcome& outcome) {
    --writing;
    if (outcome.superseded) return;  // the save that replaced it tells
    if (outcome.written) {
      if (writing == 0 && !due) lastSave = SaveResult{};
      return;
    }
    Report(SaveResult{SaveStatus::Failed, outcome.error});
  }

  void Report(SaveResult result) {
    lastSave = std::move(result);
    if (lastSave.status != SaveStatus::Failed) return;
    try {
      onSaveFailed.Invoke(lastSave.reason);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what(), this);
    }
  }

  T GetInitialData() {
    T data{};
    FillInitialData(data);
    return data;
  }

  std::string dataPath;
  std::optional<T> savedData;
  // Why the file at dataPath must not be saved over; empty when it may be.
  std::string keptFrom;
  SaveResult lastSave;
  // Saves handed to the writer whose outcome is not in yet.
  int writing = 0;
  // A save was asked for whose text is not made yet.
  bool due = false;
};

}  // namespace Varn::LumoToolkit::Persistence
