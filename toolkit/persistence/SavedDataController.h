#pragma once

#include <array>
#include <exception>
#include <filesystem>
#include <memory>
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
#include "engine/platform/SaveSlot.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/SavingTime.h"
#include "toolkit/persistence/PersitantDataUtils.h"
#include "toolkit/persistence/RecordTextCopy.h"

namespace Varn::LumoToolkit::Persistence {

/// Holds one saved record of type T, stored as a JSON file at `dataPath` below the data
/// folder. The record is loaded on first use; when there is no usable file the initial data
/// (FillInitialData) replaces it and is saved at once. Saving is explicit and writes the whole
/// file, off the main thread: at the start of the next frame the record is copied (once for all
/// the saves a frame asked for) into a Copy and handed to the save writer (engine::SaveWriter,
/// through an engine::SaveSlot), whose thread makes the text from the copy and replaces the file
/// atomically; the outcome is taken in at the start of a later frame. A Copy has
/// `void CopyFrom(const T&)`, run on the main thread, and `void WriteText(std::string&) const`,
/// run on the writer's, which must give the record's plain-record JSON; the default copy makes
/// that text on the main thread.
/// A save counts as saved only then, once the file holds it (LastSave): a process killed after
/// that keeps it. Before the process may be stopped (the app paused, focus lost, quit) the
/// controller waits for the writer, and a controller that goes first hands over what it was
/// asked to save and waits for it to reach the disk. A file that is there but could not be read
/// (or moved aside when damaged) is never saved over: every save is then refused with an error
/// until a later load reads it.
template <class T, class Copy = RecordTextCopy<T>>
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
  /// it is copied at the start of the next frame (or at a flush), once however many saves the
  /// frame asked for, from what the record then holds, and handed to the save writer.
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
    // Taken in as well, so that a last save that failed still gets its error line.
    if (slot && slot->Busy()) engine::SaveWriter::Shared().Flush();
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

  // The record's three copies for the save writer.
  class Slot final : public engine::SaveSlot {
   public:
    explicit Slot(SavedDataController& owner) : owner_(owner) {}
    ~Slot() { Leave(); }

   protected:
    bool Capture(int copy) override {
      const std::filesystem::path* file = owner_.FileToSave();
      if (!file) return false;
      SetFile(*file);
      try {
        copies_[static_cast<std::size_t>(copy)].CopyFrom(*owner_.savedData);
      } catch (const std::exception& e) {
        engine::Log::Error("Cannot save " + file->string() + ": " + e.what(), &owner_);
        owner_.Report(SaveResult{SaveStatus::Failed, e.what()});
        return false;
      }
      return true;
    }
    void MakeText(int copy, std::string& text) const override {
      copies_[static_cast<std::size_t>(copy)].WriteText(text);
    }
    void Told(const engine::SaveOutcome& outcome) override { owner_.TakeIn(outcome); }

   private:
    SavedDataController& owner_;
    std::array<Copy, kCopies> copies_;
  };

  // The one way a record reaches its file.
  void Write() {
    if (!engine::App::DataFolderWritable()) {
      SetLastSave(SaveStatus::NotSaving, "playing without saving");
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
    SetLastSave(SaveStatus::Pending, "still being written");
    if (due) return;  // copied once for the frame
    due = true;
    if (!slot) slot = std::make_unique<Slot>(*this);
    engine::SaveWriter::Shared().Due(*slot);
    // The copy is made, and the outcome taken in, at the start of this runtime's frames; the
    // delivery was made with the controller, unless its object was never active.
    engine::Runtime* runtime = Owner().GetScene().GetRuntime();
    if (runtime && runtime != delivered) {
      runtime->template System<engine::SaveDelivery>();
      delivered = runtime;
    }
  }

  // The file a copy taken now goes to; null when it is not saved (told).
  const std::filesystem::path* FileToSave() {
    due = false;
    if (!engine::App::DataFolderWritable()) {
      Report(SaveResult{SaveStatus::NotSaving, "playing without saving"});
      return nullptr;
    }
    const std::string& folder = engine::App::DataFolder().native();
    if (resolvedFile.empty() || dataPath != resolvedFrom || folder != resolvedIn) {
      resolvedFile = PersitantDataUtils::ResolveInside(dataPath);  // logs a refusal
      resolvedFrom = dataPath;
      resolvedIn = folder;
    }
    if (resolvedFile.empty()) {
      Report(SaveResult{SaveStatus::Failed, "the data path is refused"});
      return nullptr;
    }
    return &resolvedFile;
  }

  // The writer's outcome of the copies handed over: a failure, or the latest one written.
  void TakeIn(const engine::SaveOutcome& outcome) {
    if (outcome.written) {
      if (!due) SetLastSave(SaveStatus::Saved, "");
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

  // In place: the reason keeps its capacity from one save to the next.
  void SetLastSave(SaveStatus status, std::string_view reason) {
    lastSave.status = status;
    lastSave.reason.assign(reason);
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
  // A save was asked for whose copy is not made yet.
  bool due = false;
  // The runtime whose frames deliver the writer's outcomes.
  engine::Runtime* delivered = nullptr;
  // The file dataPath names in the data folder resolvedIn, as resolved from resolvedFrom.
  std::filesystem::path resolvedFile;
  std::string resolvedFrom;
  std::string resolvedIn;
  // Last: it leaves the writer before the rest goes.
  std::unique_ptr<Slot> slot;
};

}  // namespace Varn::LumoToolkit::Persistence
