#include "game/progress/SavedDataController.h"

void SavedDataController::FillInitialData(::SavedData& initialData) {
  (void)initialData;
}

ENGINE_FIELDS(SavedDataController,
              Varn::LumoToolkit::Persistence::SavedDataController<::SavedData>) {}
