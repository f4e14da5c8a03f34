/*
 * Loads the shipped game scene three times against one data folder and checks that the player's
 * cohort, and the feature that depends on it, stay the same. The runtime and asset database are
 * rebuilt on every pass, so the saved cohort file is what carries the choice forward.
 */
#include "game/services/ABCohortStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "tests/engine/platform/TempFolder.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"

namespace {

using Varn::LumoToolkit::ABTests::ABFeaturesController;
using Varn::LumoToolkit::ABTests::ToolkitABCohortProvider;

// The game's own scene keeps the player's cohort in its data folder: drawn in the first run,
// read back in the next, whatever the generator says then.
TEST(ABCohortStore, TheGameKeepsTheDrawnCohortAcrossRuns) {
  testing_support::TempFolder data;
  engine::App::SetDataFolder(data.Path());
  engine::LogCapture log(true);

  std::string first;
  bool firstFeature = false;
  for (std::uint64_t seed : {3u, 4u, 5u}) {
    // A different seed per pass means a cohort drawn anew could differ from the first, which the
    // comparisons below would then catch.
    engine::Random::Seed(seed);
    engine::Runtime runtime;
    engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
    db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
    ASSERT_FALSE(db.HasProblems());
    const std::string cohort =
        runtime.GetScene().FindFirst<ToolkitABCohortProvider>()->GetPlayerCohort();
    const bool feature = ABFeaturesController::Instance()->IsFeatureActive("victoryCoinsVideo");
    if (first.empty()) {
      first = cohort;
      firstFeature = feature;
      ASSERT_FALSE(first.empty()) << "the authored chances add up to 1";
      EXPECT_TRUE(std::filesystem::exists(data.Path() / "abtests.json"));
      continue;
    }
    EXPECT_EQ(cohort, first);
    EXPECT_EQ(feature, firstFeature);
  }
  // Three passes make one draw and two reads, hence two log lines naming the first cohort.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Saved cohort was : " + first), 2);
}

}  // namespace
