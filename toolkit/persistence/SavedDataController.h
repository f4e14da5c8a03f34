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
#include "engine/platform/App.h"
#include "engine/platform/SavingTime.h"
#include "toolkit/persistence/PersitantDataUtils.h"

namespace Varn::LumoToolkit::Persistence {

/// Holds one saved record of type T, stored as a JSON file at `dataPath` below the data
/// folder. The record is loaded on first use; when there is no usable file the initial data
/// (FillInitialData) replaces it and is saved at once. Saving is explicit and writes the whole
/// file. A file that is there but could not be read (or moved aside when damaged) is never
/// saved over: every save is then refused with an error until a later load reads it.
template <class T>
class SavedDataController : public engine::Component {
 public:
  /// Raised at the start of every save.
  engine::Event<> onStoredPlayerDataUpdated;
  /// Raised after a save that did not reach the file (it failed, or was refused to keep a file
  /// that could not be read), with the reason.
  engine::Event<const std::string&> onSaveFailed;

  /// The record, loaded on first use.
  T& SavedData() {
    if (!savedData) LoadData();
    return *savedData;
  }
  /// Replaces the record in memory; nothing is saved.
  void SetSavedData(T data) { savedData = std::move(data); }

  /// Raises onStoredPlayerDataUpdated, then writes the record (loading it first if needed).
  void SaveData() {
    const engine::SavingTime::Scope counted;
    try {
      onStoredPlayerDataUpdated.Invoke();
    } catch (const std::exception& e) {
      engine::Log::Error(e.what(), this);
    }
    Write(SavedData());
  }

  /// Replaces the record by fresh initial data and saves it.
  void ResetData() {
    SetSavedData(GetInitialData());
    SaveData();
  }

  /// What became of the latest save; Saved before the first.
  const SaveResult& LastSave() const { return lastSave; }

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

 private:
  void LoadData() {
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
  void Write(const T& record) {
    if (!engine::App::DataFolderWritable()) {
      lastSave = SaveResult{SaveStatus::NotSaving, "playing without saving"};
      return;
    }
    if (!keptFrom.empty()) {
      const std::string file = PersitantDataUtils::GetFullPersitantPath(dataPath);
      lastSave = SaveResult{SaveStatus::Failed, file + " could not be loaded: " + keptFrom};
      engine::Log::Error(
          "Not saving " + file + ": it could not be loaded (" + keptFrom + ") and is kept as it is",
          this);
    } else {
      lastSave = PersitantDataUtils::SaveData(dataPath, record);
    }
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
};

}  // namespace Varn::LumoToolkit::Persistence
