#pragma once

#include <exception>
#include <optional>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "toolkit/persistence/PersitantDataUtils.h"

namespace Varn::LumoToolkit::Persistence {

/// Holds one saved record of type T, stored as a JSON file at `dataPath` below the data
/// folder. The record is loaded on first use; when there is no usable file the initial data
/// (FillInitialData) replaces it and is saved at once. Saving is explicit and writes the whole
/// file.
template <class T>
class SavedDataController : public engine::Component {
 public:
  /// Raised at the start of every save.
  engine::Event<> onStoredPlayerDataUpdated;

  /// The record, loaded on first use.
  T& SavedData() {
    if (!savedData) savedData = LoadData();
    return *savedData;
  }
  /// Replaces the record in memory; nothing is saved.
  void SetSavedData(T data) { savedData = std::move(data); }

  /// Raises onStoredPlayerDataUpdated, then writes the record (loading it first if needed).
  void SaveData() {
    try {
      onStoredPlayerDataUpdated.Invoke();
    } catch (const std::exception& e) {
      engine::Log::Error(e.what(), this);
    }
    PersitantDataUtils::SaveData(dataPath, SavedData());
  }

  /// Replaces the record by fresh initial data and saves it.
  void ResetData() {
    SetSavedData(GetInitialData());
    SaveData();
  }

  /// The file's path below the data folder.
  const std::string& DataPath() const { return dataPath; }
  void SetDataPath(std::string path) { dataPath = std::move(path); }

  static void DescribeFields(engine::TypeBuilder<SavedDataController>& t) {
    t.Field("dataPath", &SavedDataController::dataPath);
  }

 protected:
  /// Fills a freshly constructed record with the start values.
  virtual void FillInitialData(T& initialData) = 0;

 private:
  T LoadData() {
    T data{};
    if (!PersitantDataUtils::LoadData(dataPath, data)) {
      data = GetInitialData();
      savedData = data;
      SaveData();
    }
    return data;
  }

  T GetInitialData() {
    T data{};
    FillInitialData(data);
    return data;
  }

  std::string dataPath;
  std::optional<T> savedData;
};

}  // namespace Varn::LumoToolkit::Persistence
