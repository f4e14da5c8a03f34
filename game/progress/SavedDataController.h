#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/progress/SavedData.h"
#include "toolkit/persistence/SavedDataController.h"

/// The game's holder of its saved data. The initial data is a SavedData with its defaults:
/// an empty inventory, vibration and audio on.
class SavedDataController
    : public Varn::LumoToolkit::Persistence::SavedDataController<::SavedData> {
 protected:
  void FillInitialData(::SavedData& initialData) override;
};
