#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Problem.h"
#include "engine/assets/Validate.h"

namespace {

bool Has(const std::vector<engine::Problem>& problems, const engine::Problem& wanted) {
  return std::find(problems.begin(), problems.end(), wanted) != problems.end();
}

TEST(ContentChecks, TheGameAndItsFixturesAreClean) {
  for (const char* root : {PUFFBALL_SOURCE_ASSETS, PUFFBALL_TEST_FIXTURES "/game"}) {
    const auto problems = engine::ValidateAssets(root);
    EXPECT_TRUE(problems.empty()) << root << "\n" << engine::FormatProblems(problems);
  }
}

TEST(ContentChecks, LevelsAndSectionsThatCannotBeBuiltAreReported) {
  const auto problems = engine::ValidateAssets(PUFFBALL_TEST_FIXTURES "/game_bad");
  const std::vector<engine::Problem> expected = {
      {"tuning/NoLevels.asset.json", "/levels", "a CoreDef needs at least one level definition"},
      {"tuning/EmptyLevels.asset.json", "/levels/0",
       "this level would hold no section: give it a sectionCount, forced sections, or set "
       "initialSection or finalSection"},
      {"tuning/EmptyLevels.asset.json", "/sections",
       "level definition 1 draws sections from this pool, which is empty"},
      {"templates/NoWaypoints.template.json", "/components/0/playerWaypoints",
       "a section needs at least one waypoint (its start and end)"},
      {"templates/HoleInWaypoints.template.json", "/components/0/playerWaypoints/1",
       "a section's waypoint must be set"},
  };
  for (const auto& problem : expected)
    EXPECT_TRUE(Has(problems, problem)) << engine::FormatProblem(problem) << "\nin\n"
                                        << engine::FormatProblems(problems);
  EXPECT_EQ(problems.size(), expected.size()) << engine::FormatProblems(problems);
}

}  // namespace
