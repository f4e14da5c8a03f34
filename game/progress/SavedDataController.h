#pragma once

#include <string_view>

#include "engine/assets/EngineType.h"
#include "game/progress/SavedData.h"
#include "game/progress/SavedDataCopy.h"
#include "toolkit/persistence/SavedDataController.h"

/// The game's holder of its saved data. The initial data is a SavedData with its defaults:
/// an empty inventory, vibration and audio on. A save copies the counts and switches
/// (SavedDataCopy); the save writer's thread makes the file's text. A file without the inventory's
/// two lists, or with a kind that lacks its category or id, is damaged: it is kept aside like
/// unparsable text, never read as an empty inventory that the next save would write over the
/// progress.
class SavedDataController
    : public Varn::LumoToolkit::Persistence::SavedDataController<::SavedData, SavedDataCopy> {
 protected:
  void FillInitialData(::SavedData& initialData) override;
  std::span<const std::string_view> RequiredMembers() const override;
};
