/*
 * Runs the asset validator over content folders and over small files held in memory, and compares
 * the problems it reports. The folders come from macros: the game's own assets and the good
 * fixtures must give no problem, the bad fixtures a known set in any order. The table test builds
 * its JSON with the helpers below and compares the whole formatted report, so a missing, extra,
 * reworded or reordered problem fails its case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetSource.h"
#include "engine/assets/Problem.h"
#include "engine/assets/Validate.h"
#include "engine/core/Log.h"

namespace {

// Compares whole problems, so file, pointer and message must all agree; the position in the report
// does not matter.
bool Has(const std::vector<engine::Problem>& problems, const engine::Problem& wanted) {
  return std::find(problems.begin(), problems.end(), wanted) != problems.end();
}

TEST(ContentChecks, TheGameAndItsFixturesAreClean) {
  // The path is joined to the macro by literal concatenation, so the macro has to expand to a
  // string literal.
  for (const char* root : {PUFFBALL_SOURCE_ASSETS, PUFFBALL_TEST_FIXTURES "/game"}) {
    const auto problems = engine::ValidateAssets(root);
    EXPECT_TRUE(problems.empty()) << root << "\n" << engine::FormatProblems(problems);
  }
}

TEST(ContentChecks, LevelsAndSectionsThatCannotBeBuiltAreReported) {
  const auto problems = engine::ValidateAssets(PUFFBALL_TEST_FIXTURES "/game_bad");
  // EmptyLevels gives two problems from two definitions: the one at index 0 would hold no section
  // at all, while the one at index 1 draws from a pool that has nothing in it.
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
  // Each expected problem is looked up separately, so a failure names the one that is absent. The
  // count after the loop then rules out extras: as the expected entries all differ, finding each
  // of them and matching the size means the two sets are equal.
  for (const auto& problem : expected)
    EXPECT_TRUE(Has(problems, problem)) << engine::FormatProblem(problem) << "\nin\n"
                                        << engine::FormatProblems(problems);
  EXPECT_EQ(problems.size(), expected.size()) << engine::FormatProblems(problems);
}

using Files = std::vector<std::pair<std::string, std::string>>;

// A tuning asset that builds a one-section level, with `members` added at the end.
Files Tuning(const std::string& members) {
  // The text before `members` ends in a comma, so `members` must hold at least one JSON member,
  // written without outer braces. The section comes with its one waypoint, child 2, because a
  // section without any would add a problem of its own to the report.
  return {{"t/S.template.json", R"({"id": 1, "name": "S", "components": [{"type": "Section",
             "playerWaypoints": [{"ref": 2}]}], "children": [{"id": 2, "name": "W"}]})"},
          {"t/Core.asset.json", R"({"type": "CoreDef", "levels": [{"levelCount": 1,
             "sectionCount": 1}], "initialSection": {"asset": "t/S.template.json"}, )" +
                                    members + "}"}};
}

// A level of one section holding one enemy `ahead` metres beyond its first waypoint, which
// stands 2 m along x; the rig waits on that waypoint when `waits`, and enemies set off from
// nearer than `setOff` metres.
Files EnemyAhead(bool waits, float ahead, float setOff) {
  // Doubled braces are literal braces to fmt; only the single pairs are filled in. The enemy
  // shares x = 2 with the first waypoint, so its distance from there is exactly `ahead`. The
  // second waypoint stands at z = 4, so an enemy at 15 is 11 m from it. A check against that
  // waypoint would let the enemy pass under a 14.5 m limit, and the reported 15.00 m shows that
  // the first one is used.
  return {{"t/W.template.json", fmt::format(R"({{"id": 1, "name": "W", "components": [{{
             "type": "Section", "waitForNextWaypointExplicit": {}, "playerWaypoints":
             [{{"ref": 2}}, {{"ref": 3}}]}}], "children": [
             {{"id": 2, "name": "W0", "transform": {{"position": [2, 0, 0]}}}},
             {{"id": 3, "name": "W1", "transform": {{"position": [2, 0, 4]}}}},
             {{"name": "Spawn0", "transform": {{"position": [2, 0, {}]}},
               "components": [{{"type": "EnemySpawn"}}]}}]}})",
                                            waits, ahead)},
          {"t/Core.asset.json", fmt::format(R"({{"type": "CoreDef", "levels": [{{"levelCount":
             1, "sectionCount": 1}}], "initialSection": {{"asset": "t/W.template.json"}},
             "targetDef": {{"maxTargetDistance": {}}}}})",
                                            setOff)}};
}

// A template whose root holds one collider.
Files Collider(const std::string& collider) {
  // The collider is the only component, which is why the pointers in the expected reports begin
  // with /components/0.
  return {{"t/C.template.json", R"({"name": "C", "components": [)" + collider + "]}"}};
}

// Values that load but make no sense in play: each reported at its file and pointer.
TEST(ContentChecks, NonsenseValuesAreReportedAtTheirFileAndPointer) {
  // A sound cohorts asset that lists only A. The message expected for an unknown cohort offers
  // "Control, A", so Control is accepted without being listed, even when no cohorts asset exists.
  const std::string cohorts = R"({"type": "ABCohortsDef", "cohortPercentageChance": 0.25,
                                   "cohorts": ["A"]})";
  // The ending shared by both chance messages; each case puts its own file, pointer and value in
  // front of it.
  const std::string chance =
      "is outside 0 to 1: it is the fraction of the players each cohort gets (0.25 for a "
      "quarter)\n";
  struct Case {
    const char* what;
    Files files;
    // The full report, with a newline after each problem; empty means that nothing may be
    // reported.
    std::string expected;
  };
  // Zero is treated differently by kind: a radius or speed in the tuning may be 0, but a
  // collider's size may not. The enemy cases rest on a margin of 1.5 m below the set-off distance:
  // 16 allows 14.5, so an enemy at 15 is reported although 15 is less than 16; 20 allows 18.5, so
  // the same enemy passes; 10 allows 8.5, so one at 9 is reported. At 30 m nothing is reported
  // when the rig does not wait, since it walks closer.
  const Case cases[] = {
      {"sound content", Tuning(R"("player": {"playerNearZoneRadius": 2.5})"), ""},
      {"a locale for no language",
       {{"l/X.asset.json", R"({"type": "LocaleDef", "language": 99})"}},
       "l/X.asset.json: /language: 99 is not in the language list (0 Afrikaans to 42 "
       "Unknown)\n"},
      {"a locale below the language list",
       {{"l/X.asset.json", R"({"type": "LocaleDef", "language": -1})"}},
       "l/X.asset.json: /language: -1 is not in the language list (0 Afrikaans to 42 "
       "Unknown)\n"},
      {"a group louder than a group takes",
       {{"a/M.asset.json", R"({"type": "Mixer", "groups": [{"name": "Master"},
          {"name": "Music", "volume": 30}]})"}},
       "a/M.asset.json: /groups/1/volume: 30 dB is outside what a group takes, -80 (silent) to "
       "20 dB\n"},
      {"an exposed volume below silence",
       {{"a/M.asset.json", R"({"type": "Mixer", "groups": [{"name": "Master"}],
          "parameters": [{"name": "MasterVolume", "group": "Master", "value": -200}]})"}},
       "a/M.asset.json: /parameters/0/value: -200 dB is outside what a group takes, -80 "
       "(silent) to 20 dB\n"},
      {"a cohort chance given in percent",
       {{"s/C.asset.json", R"({"type": "ABCohortsDef", "cohortPercentageChance": 50})"}},
       "s/C.asset.json: /cohortPercentageChance: 50 " + chance},
      {"a negative cohort chance",
       {{"s/C.asset.json", R"({"type": "ABCohortsDef", "cohortPercentageChance": -0.5})"}},
       "s/C.asset.json: /cohortPercentageChance: -0.5 " + chance},
      {"a feature naming a cohort no cohorts asset has",
       {{"s/C.asset.json", cohorts},
        {"s/F.asset.json", R"({"type": "ABFeaturesDef", "features": [{"id": "f",
          "modifierCohort": [{"cohort": "A"}, {"cohort": "B"}]}]})"}},
       "s/F.asset.json: /features/0/modifierCohort/1/cohort: feature 'f' names the cohort 'B', "
       "which is not one of Control, A\n"},
      {"a feature naming a cohort without any cohorts asset",
       {{"s/F.asset.json", R"({"type": "ABFeaturesDef", "features": [{"id": "f",
          "modifierCohort": [{"cohort": "Control"}, {"cohort": "A"}]}]})"}},
       "s/F.asset.json: /features/0/modifierCohort/1/cohort: feature 'f' names the cohort 'A', "
       "which is not one of Control\n"},
      {"a negative safe-zone radius", Tuning(R"("player": {"playerNearZoneRadius": -1})"),
       "t/Core.asset.json: /player/playerNearZoneRadius: -1 is negative: a radius is 0 or "
       "more\n"},
      {"a negative beam radius", Tuning(R"("weaponDef": {"bulletCastRadius": -0.25})"),
       "t/Core.asset.json: /weaponDef/bulletCastRadius: -0.25 is negative: a radius is 0 or "
       "more\n"},
      {"a negative rig speed", Tuning(R"("player": {"playerMoveSpeed": -3.5})"),
       "t/Core.asset.json: /player/playerMoveSpeed: -3.5 is negative: a speed is 0 or more\n"},
      {"negative enemy speeds",
       Tuning(R"("targetDef": {"speedScaleDown": -30, "walkSpeedLowGravity": -1})"),
       "t/Core.asset.json: /targetDef/speedScaleDown: -30 is negative: a speed is 0 or more\n"
       "t/Core.asset.json: /targetDef/walkSpeedLowGravity: -1 is negative: a speed is 0 or "
       "more\n"},
      {"a flat box", Collider(R"({"type": "BoxCollider", "size": [1, 0, 1]})"),
       "t/C.template.json: /components/0/size/1: a box collider's size is 0 on y: a collider's "
       "sizes must be above 0\n"},
      {"a sphere of negative radius", Collider(R"({"type": "SphereCollider", "radius": -0.5})"),
       "t/C.template.json: /components/0/radius: a sphere collider's radius is -0.5: a "
       "collider's sizes must be above 0\n"},
      {"a capsule without height or radius",
       Collider(R"({"type": "CapsuleCollider", "radius": 0, "height": -2})"),
       "t/C.template.json: /components/0/radius: a capsule collider's radius is 0: a collider's "
       "sizes must be above 0\n"
       "t/C.template.json: /components/0/height: a capsule collider's height is -2: a "
       "collider's sizes must be above 0\n"},
      {"an enemy of a waiting section too far to set off", EnemyAhead(true, 15, 16),
       "t/W.template.json: /components/0: section W: enemy Spawn0 stands 15.00 m from waypoint "
       "W0, where the rig waits for it; enemies set off from nearer than 16 m "
       "(maxTargetDistance), so it must stand within 14.5 m\n"},
      {"the same enemy with a tuning that calls from further", EnemyAhead(true, 15, 20), ""},
      {"an enemy inside a nearer set-off distance by less than the margin", EnemyAhead(true, 9, 10),
       "t/W.template.json: /components/0: section W: enemy Spawn0 stands 9.00 m from waypoint "
       "W0, where the rig waits for it; enemies set off from nearer than 10 m "
       "(maxTargetDistance), so it must stand within 8.5 m\n"},
      {"a far enemy of a section the rig walks through", EnemyAhead(false, 30, 16), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log(true);
    // Each case gets a source of its own. Were one shared, the cohort A of an earlier case would
    // still be found by the case that has no cohorts asset, and its expected problem would vanish.
    auto source = std::make_unique<engine::MemorySource>();
    for (const auto& [path, text] : c.files) source->Add(path, text);
    // The source is moved into the validator and cannot be used after this. Where a case expects
    // two problems, their order in the text is checked too.
    EXPECT_EQ(engine::FormatProblems(engine::ValidateAssets(std::move(source))), c.expected);
  }
}

}  // namespace
