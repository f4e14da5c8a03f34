#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Pcg32.h"
#include "engine/math/Random.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/TempFolder.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using Varn::LumoToolkit::ABTests::ABCohortsDef;
using Varn::LumoToolkit::ABTests::ABFeaturesController;
using Varn::LumoToolkit::ABTests::ToolkitABCohortProvider;

// The A/B scene of the fixtures: cohorts A and B at a quarter each, a features controller
// reading them. The player's cohort is kept in a preferences file, as a game keeps it.
class ABTestsTest : public ::testing::Test {
 protected:
  ABTestsTest() { Start(); }

  // A fresh run of the game: a new runtime, scene and preferences store on the same file.
  void Start() {
    controller = nullptr;
    runtime.reset();
    prefs.emplace(temp.Path() / "prefs.json");
    runtime.emplace();
    db.emplace(PUFFBALL_TEST_FIXTURES "/toolkit/abtests");
    db->LoadScene("scenes/ABTests.scene.json", runtime->GetScene());
    ASSERT_FALSE(db->HasProblems());
    controller = ABFeaturesController::Instance().TryGet();
    ASSERT_NE(controller, nullptr);
    provider = runtime->GetScene().FindFirst<ToolkitABCohortProvider>();
    provider->Setup(
        [this]() -> std::optional<std::string> {
          ++reads;
          if (!prefs->HasKey("cohort")) return std::nullopt;
          return prefs->GetString("cohort");
        },
        [this](const std::string& cohort) {
          prefs->SetString("cohort", cohort);
          ASSERT_TRUE(prefs->Save());
        });
  }

  void Save(const std::string& cohort) {
    prefs->SetString("cohort", cohort);
    ASSERT_TRUE(prefs->Save());
  }

  engine::LogCapture log{true};
  testing_support::TempFolder temp;
  std::optional<engine::Preferences> prefs;
  std::optional<engine::Runtime> runtime;
  std::optional<engine::AssetDatabase> db;
  ABFeaturesController* controller = nullptr;
  ToolkitABCohortProvider* provider = nullptr;
  int reads = 0;
};

TEST_F(ABTestsTest, CohortIsDrawnOnceAndReadBackAfterARestart) {
  engine::Random::Seed(7);
  const std::string drawn = provider->GetPlayerCohort();
  ASSERT_FALSE(drawn.empty()) << "seed 7 should draw a named cohort";
  EXPECT_TRUE(log.Has(LogLevel::Info, "Draw cohort result : " + drawn));
  EXPECT_TRUE(log.Has(LogLevel::Info, "New cohort " + drawn + " set"));
  EXPECT_EQ(provider->GetPlayerCohort(), drawn);
  EXPECT_EQ(reads, 1);

  Start();
  log.Clear();
  EXPECT_EQ(provider->GetPlayerCohort(), drawn);
  EXPECT_EQ(log.Count(LogLevel::Info, "Saved cohort was : " + drawn), 1);
  EXPECT_FALSE(log.HasContaining(LogLevel::Info, "Draw cohort result"));
}

TEST_F(ABTestsTest, EmptySavedCohortIsDrawnAgain) {
  Save("");
  engine::Random::Seed(7);
  const std::string drawn = provider->GetPlayerCohort();
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(prefs->GetString("cohort"), drawn);
}

TEST_F(ABTestsTest, DrawGivesEachCandidateItsChanceInOrderAndTheRestToNoCohort) {
  ABCohortsDef def;
  def.cohortPercentageChance = 0.25f;
  def.cohorts = {"A", "B"};
  // Find a generator state for each quarter of [0, 1) and check the draw lands there.
  const std::vector<std::string> byQuarter = {"Control", "A", "B", ""};
  std::vector<bool> seen(4, false);
  for (std::uint64_t seed = 0; seed < 64; ++seed) {
    engine::Pcg32 probe(seed);
    const double r = probe.NextDouble();
    engine::Pcg32 rand(seed);
    const int quarter = r <= 0.25 ? 0 : r <= 0.5 ? 1 : r <= 0.75 ? 2 : 3;
    EXPECT_EQ(ToolkitABCohortProvider::DrawRandomCohort(rand, def), byQuarter[quarter]) << r;
    seen[quarter] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>(4, true));
}

TEST_F(ABTestsTest, FeatureOverridesApplyToTheirCohortOnly) {
  struct Case {
    std::string cohort;
    bool multiply;  // off by default, on for B
    bool music;     // on by default, off for Control, then on again for Control
    bool tutorial;  // on by default, off for A
  };
  for (const Case& c : std::vector<Case>{{"Control", false, true, true},
                                         {"A", false, true, false},
                                         {"B", true, true, true},
                                         {"Retired", false, true, true}}) {
    SCOPED_TRACE(c.cohort);
    Save(c.cohort);
    Start();
    EXPECT_EQ(controller->IsFeatureActive("multiplyCoins"), c.multiply);
    EXPECT_EQ(controller->IsFeatureActive("music"), c.music);
    EXPECT_EQ(controller->IsFeatureActive("tutorial"), c.tutorial);
    EXPECT_FALSE(controller->IsFeatureActive("Tutorial"));  // ids match case
    EXPECT_FALSE(controller->IsFeatureActive("unknown"));
  }
}

TEST_F(ABTestsTest, AnswersAreCachedUntilCleared) {
  Save("B");
  Start();
  EXPECT_TRUE(controller->IsFeatureActive("multiplyCoins"));
  provider->SetCurrentCohort("A");
  EXPECT_TRUE(controller->IsFeatureActive("multiplyCoins"));
  EXPECT_FALSE(controller->IsFeatureActive("multiplyCoins", false));
  EXPECT_TRUE(controller->IsFeatureActive("multiplyCoins"));  // the cache is left as it was
  controller->ClearCache();
  EXPECT_FALSE(controller->IsFeatureActive("multiplyCoins"));
}

TEST_F(ABTestsTest, MissingCallbacksAreErrorsAndFeaturesTakeTheirDefaults) {
  provider->Setup(nullptr, nullptr);
  EXPECT_EQ(provider->GetPlayerCohort(), "");
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "Please call setup of ToolkitABCohortProvider with a valid "
                      "getSavedCohortDelegate"));
  EXPECT_FALSE(controller->IsFeatureActive("multiplyCoins"));
  EXPECT_TRUE(controller->IsFeatureActive("tutorial"));

  // Without a way to save, a drawn cohort is not kept; an unsaved one is read again next time.
  int readsWithoutSave = 0;
  provider->Setup(
      [&]() -> std::optional<std::string> {
        ++readsWithoutSave;
        return std::nullopt;
      },
      nullptr);
  EXPECT_EQ(provider->GetPlayerCohort(), "");
  EXPECT_EQ(provider->GetPlayerCohort(), "");
  EXPECT_EQ(readsWithoutSave, 2);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Please call setup of ToolkitABCohortProvider with a valid set "
                      "saveCohortDelegate"),
            2);
}

}  // namespace
}  // namespace toolkit_tests
