/*
 * Checks what a warm-up builds: how sections are placed end to end, where the low ground goes, and
 * which seed and templates a level is drawn from. For random levels the tests read the
 * controller's seed and run the level generator again from it, then compare names, so the expected
 * level follows from the seed and not from a fixed list. The flags on the level definition must be
 * set before the warm-up they are meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/level/LevelGenerator.h"
#include "game/level/Section.h"
#include "game/player/Player.h"
#include "tests/game/GameTestWorld.h"

namespace {

using engine::Vec3;
using gametest::FieldOf;

// Positions pass through rotations, so rounding keeps them from being compared exactly.
bool Near(Vec3 a, Vec3 b) {
  return glm::length(a - b) < 1e-4f;
}

// Names are compared because a built section and its template are different objects that share a
// name.
std::vector<std::string> Names(const CoreController::SectionList& list) {
  std::vector<std::string> names;
  for (const auto& s : list) names.push_back(s->Owner().name);
  return names;
}

class CoreControllerLevel : public gametest::GameWorld {
 protected:
  // Reads a field by its name as text, so renaming the field breaks this without a compile error.
  int Seed() { return FieldOf<int>(*core, "currentSeed"); }
  engine::Transform& LowGround() {
    return runtime.GetScene().FindRoot("Game")->FindChild("LowGround")->GetTransform();
  }
};

TEST_F(CoreControllerLevel, SectionsAreLaidEndToEnd) {
  def->sectionDelta = 2;
  core->debugForcedLevel = {Template("Turn"), Template("Climb")};
  core->Warmup(0);
  const auto& level = core->CurrentLevel();
  ASSERT_EQ(Names(level), (std::vector<std::string>{"Initial", "Turn", "Climb", "Final"}));
  // The forced list serves one warm-up and is emptied by it.
  EXPECT_TRUE(core->debugForcedLevel.empty());
  EXPECT_EQ(Names(core->CurrentLevelPrefabs()), Names(level));

  engine::SceneObject* levelRoot = level[0]->Owner().Parent();
  ASSERT_NE(levelRoot, nullptr);
  EXPECT_EQ(levelRoot->name, "Level");
  EXPECT_EQ(levelRoot->Parent()->name, "Dynamic");
  for (const auto& section : level) EXPECT_EQ(section->Owner().Parent(), levelRoot);

  // The first section starts at the origin; each next Start lies sectionDelta + addDistance
  // beyond the previous End, along that End's forward direction.
  EXPECT_TRUE(Near(level[0]->Start().Position(), Vec3(0)));
  EXPECT_TRUE(Near(level[1]->Start().Position(), Vec3(0, 0, 7)));    // 4 + 2 + 1 along +z
  EXPECT_TRUE(Near(level[1]->End().Position(), Vec3(3, -2, 15)));    // that End faces +x
  EXPECT_TRUE(Near(level[2]->Start().Position(), Vec3(5, -2, 15)));  // + 2 along +x
  EXPECT_TRUE(Near(level[2]->End().Position(), Vec3(11, 0, 15)));    // Climb keeps its turn
  EXPECT_TRUE(Near(level[3]->Start().Position(), Vec3(13, 0, 15)));
  EXPECT_TRUE(Near(level[2]->GetTransform().Euler(), Vec3(0, 90, 0)));

  EXPECT_EQ(level[1]->LowestPointY(), -2.0f);
  EXPECT_EQ(level[2]->LowestPointY(), -2.0f);
  // The height is that of the lowest sections, -2; x and z are the same as in the next test, so
  // only the height follows the level.
  EXPECT_TRUE(Near(LowGround().Position(), Vec3(5, -2, -2)));

  Player* rig = core->CurrentPlayer();
  EXPECT_TRUE(Near(rig->GetTransform().Position(), Vec3(0)));
  EXPECT_EQ(rig->Owner().Parent()->name, "Dynamic");
}

TEST_F(CoreControllerLevel, LowGroundNeverRisesAboveZero) {
  core->debugForcedLevel = {Template("Climb")};
  core->Warmup(0);
  // Index 2 is the final section here, lifted by the climb before it. The ground still stays at 0
  // and does not follow it up.
  EXPECT_GT(core->CurrentLevel()[2]->LowestPointY(), 0.0f);
  EXPECT_TRUE(Near(LowGround().Position(), Vec3(5, 0, -2)));
}

TEST_F(CoreControllerLevel, TheFirstWarmupOfLevelZeroUsesTheSeedDrawnAtCreation) {
  const int created = Seed();
  core->Warmup(0);
  EXPECT_EQ(Seed(), created);
  // A generator started from the same seed repeats the draw, so equal names show that the warm-up
  // used this seed from its beginning.
  engine::Pcg32 replay(static_cast<std::uint64_t>(created));
  EXPECT_EQ(Names(core->CurrentLevelPrefabs()),
            Names(LevelGenerator::GenerateLevel(*def, 0, replay, {}, {})));
}

struct ReplayCase {
  bool replaySame;
  bool removePrevious;
  bool sameIndex;
};

class ReplayRules : public CoreControllerLevel, public testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayRules, SeedAndAvoidedSectionsFollowTheFlags) {
  const ReplayCase& c = GetParam();
  def->replaySameLevelsAfterGameOver = c.replaySame;
  def->removePreviousSectionsForNextGame = c.removePrevious;
  core->Warmup(1);
  const int firstSeed = Seed();
  // A copy, since the second warm-up replaces the controller's list.
  const CoreController::SectionList first = core->CurrentLevelPrefabs();
  const std::int64_t next = c.sameIndex ? 1 : 0;
  core->Warmup(next);

  // The seed is kept only if replaying is on and the index is unchanged. A kept seed also switches
  // avoidance off, because leaving out the previous sections would change the level being
  // replayed: with all three flags true, the same sections come back.
  const bool sameSeed = c.replaySame && c.sameIndex;
  const bool avoid = c.removePrevious && !sameSeed;
  if (sameSeed) {
    EXPECT_EQ(Seed(), firstSeed);
    EXPECT_EQ(Names(core->CurrentLevelPrefabs()), Names(first));
  } else {
    EXPECT_NE(Seed(), firstSeed);
  }
  // Predicts the second level in both branches, from whichever seed is now in use.
  engine::Pcg32 replay(static_cast<std::uint64_t>(Seed()));
  const CoreController::SectionList none;
  EXPECT_EQ(Names(core->CurrentLevelPrefabs()),
            Names(LevelGenerator::GenerateLevel(*def, next, replay, {}, avoid ? first : none)));
  EXPECT_EQ(core->CurrentLevelIdx(), next);
}

// All eight combinations of the three flags.
INSTANTIATE_TEST_SUITE_P(
    CoreController, ReplayRules,
    testing::Values(ReplayCase{true, false, true}, ReplayCase{true, true, true},
                    ReplayCase{true, false, false}, ReplayCase{true, true, false},
                    ReplayCase{false, false, true}, ReplayCase{false, false, false},
                    ReplayCase{false, true, true}, ReplayCase{false, true, false}));

TEST_F(CoreControllerLevel, AvoidingThePreviousLevelDrawsOtherTemplatesFirst) {
  // With replaying on, the second warm-up would repeat the first and the names would have to
  // match.
  def->replaySameLevelsAfterGameOver = false;
  def->removePreviousSectionsForNextGame = true;
  // Level 0 draws one section of difficulty 1, from Turn and Climb.
  for (int attempt = 0; attempt < 6; ++attempt) {
    core->Warmup(0);
    const std::string drawn = core->CurrentLevelPrefabs()[1]->Owner().name;
    core->Warmup(0);
    EXPECT_NE(core->CurrentLevelPrefabs()[1]->Owner().name, drawn);
  }
}

TEST_F(CoreControllerLevel, TheSameEngineSeedBuildsTheSameLevel) {
  def->replaySameLevelsAfterGameOver = false;
  core->Warmup(1);
  const std::vector<std::string> first = Names(core->CurrentLevelPrefabs());
  const int seed = Seed();

  engine::Runtime again(engine::RuntimeOptions{kFrame});
  // Seeded before the scene is loaded, because the controller draws its first seed when it is
  // created.
  engine::Random::Seed(1234);
  engine::AssetDatabase otherDb(PUFFBALL_TEST_FIXTURES "/game");
  otherDb.LoadScene("scenes/Game.scene.json", again.GetScene());
  auto* other = again.GetScene().FindFirst<CoreController>();
  // The second database loads its own tuning asset, so the flag set on the fixture's asset has to
  // be set here again before the warm-up.
  otherDb.Load<CoreDef>("tuning/Core.asset.json")->replaySameLevelsAfterGameOver = false;
  other->Warmup(1);
  EXPECT_EQ(FieldOf<int>(*other, "currentSeed"), seed);
  EXPECT_EQ(Names(other->CurrentLevelPrefabs()), first);
}

}  // namespace
