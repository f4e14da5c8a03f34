#include "game/progress/SavedDataController.h"

#include "engine/assets/TypeRegistry.h"

#include <array>

namespace {

// The switches may be missing (they keep their defaults); the counts may not.
constexpr std::array<std::string_view, 4> kRequiredMembers = {
    "/inventory/keys", "/inventory/values", "/inventory/keys/*/type", "/inventory/keys/*/id"};

}  // namespace

void SavedDataController::FillInitialData(::SavedData& initialData) {
  (void)initialData;
}

std::span<const std::string_view> SavedDataController::RequiredMembers() const {
  return kRequiredMembers;
}

ENGINE_FIELDS(SavedDataController,
              Varn::LumoToolkit::Persistence::SavedDataController<::SavedData, SavedDataCopy>) {}
