/*
 * Links the cohort provider to the saved data through two callbacks, one that reads the stored
 * cohort and one that stores and saves a new one. The saved data's required member is named here
 * too, so a file without it is not taken for a player without a cohort. A content check reports a
 * store whose references are unset.
 */
#include "game/services/ABCohortStore.h"

#include "engine/assets/TypeRegistry.h"

#include <optional>
#include <string>

#include "engine/assets/ContentChecks.h"
#include "engine/core/Log.h"

void ABCohortStore::OnCreate() {
  auto* provider = cohortProvider.TryGet();
  if (!provider) {
    engine::Log::Error("ABCohortStore has no cohortProvider to set up", this);
    return;
  }
  // The callbacks capture this reference instead of the component, so they do not depend on the
  // component's lifetime, and they look the saved data up again on each call.
  engine::Ref<ABCohortDataController> store = savedData;
  provider->Setup(
      [store]() -> std::optional<std::string> {
        // Fresh saved data answers with an empty string; nullopt means there is no saved data to
        // ask.
        if (ABCohortDataController* data = store.TryGet()) return data->SavedData().cohort;
        return std::nullopt;
      },
      [store](const std::string& cohort) {
        if (ABCohortDataController* data = store.TryGet()) {
          data->SavedData().cohort = cohort;
          data->SaveData();
        }
      });
}

void ABCohortDataController::FillInitialData(ABCohortData& initialData) {
  (void)initialData;
}

std::span<const std::string_view> ABCohortDataController::RequiredMembers() const {
  // Static, because the returned span only points at the array and must stay valid after the call.
  static constexpr std::string_view kRequired[] = {"/cohort"};
  return kRequired;
}

namespace {

// Initialising this constant is what registers the check, before any scene exists to be checked.
const bool kStoreChecked = engine::ContentChecks::Add<ABCohortStore>(
    [](const ABCohortStore& store, engine::CheckReport& report) {
      if (!store.cohortProvider.IsSet())
        report.Add("/cohortProvider", "an ABCohortStore needs the cohort provider it sets up");
      if (!store.savedData.IsSet())
        report.Add("/savedData", "an ABCohortStore needs the saved data that keeps the cohort");
    });

}  // namespace

ENGINE_FIELDS(ABCohortData, void) {
  t.Field("cohort", &ABCohortData::cohort);
}

ENGINE_FIELDS(ABCohortDataController,
              Varn::LumoToolkit::Persistence::SavedDataController<ABCohortData>) {}

ENGINE_FIELDS(ABCohortStore, engine::Component) {
  t.Field("cohortProvider", &ABCohortStore::cohortProvider);
  t.Field("savedData", &ABCohortStore::savedData);
}
