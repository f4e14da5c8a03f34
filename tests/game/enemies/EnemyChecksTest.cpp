/*
 * Validates a folder of deliberately broken enemy templates and checks that each defect is
 * reported with its file, the path inside it and the message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Problem.h"
#include "engine/assets/Validate.h"

namespace {

TEST(EnemyChecks, CharactersThatCannotPlayAreReported) {
  const auto problems = engine::ValidateAssets(PUFFBALL_TEST_FIXTURES "/enemies_bad");
  const char* missing = "templates/MissingPart.template.json";
  const char* cross = "templates/CrossBody.template.json";
  const std::vector<engine::Problem> expected = {
      {missing, "/components/0/bottomBody", "a character needs all seven of its body parts"},
      {missing, "/components/0/ragdollScript",
       "a character needs its RagdollScript to die into a ragdoll"},
      {cross, "/children/0/children/0/components/0/adjacentHitTarget/0",
       "an adjacent part must belong to the same body"},
      {"templates/NoLayers.template.json", "/components/2/layerLeftLeg",
       "the animator's controller has no layer 'LeftLeg'"},
  };
  // Looks each problem up anywhere in the result, so the order of reports is free. The count below
  // closes the other side: 4 + 7 = 11, so one unexpected report fails the test too.
  for (const auto& problem : expected)
    EXPECT_NE(std::find(problems.begin(), problems.end(), problem), problems.end())
        << engine::FormatProblem(problem) << "\nin\n"
        << engine::FormatProblems(problems);
  // And the seven parts the second fixture leaves out.
  EXPECT_EQ(problems.size(), expected.size() + 7) << engine::FormatProblems(problems);
}

}  // namespace
