/*
 * Checks how a score controller keeps its running total and announces increases through onScore.
 * Each test builds a fresh runtime, creates the controller on a scene object and records what the
 * listener receives, so both the stored total and the event payload are checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/progress/ScoreController.h"

namespace {

using ScoreType = ScoreController::ScoreType;

TEST(ScoreController, IncScoreAddsAndAnnouncesEachIncrease) {
  engine::Runtime runtime;
  auto* score = engine::SceneObject::Create("Score")->Add<ScoreController>();
  auto* origin = engine::SceneObject::Create("Origin");
  std::vector<std::int64_t> totals;
  std::vector<int> increases;
  score->onScore.Add([&](int inc, engine::Transform* from, ScoreType type) {
    EXPECT_EQ(from, &origin->GetTransform());
    EXPECT_EQ(type, ScoreType::DEFAULT_SCORE);
    increases.push_back(inc);
    // Reading the total inside the listener pins the order: the sum is updated before the event
    // fires, giving 3 then 6.
    totals.push_back(score->Score());
  });
  score->IncScore(3, &origin->GetTransform(), ScoreType::DEFAULT_SCORE);
  score->IncScore(3, &origin->GetTransform(), ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(score->Score(), 6);
  EXPECT_EQ(increases, (std::vector<int>{3, 3}));
  EXPECT_EQ(totals, (std::vector<std::int64_t>{3, 6}));
}

TEST(ScoreController, LargeIncreasesKeepTheTotalAndNarrowTheEvent) {
  engine::Runtime runtime;
  auto* score = engine::SceneObject::Create("Score")->Add<ScoreController>();
  int announced = 0;
  score->onScore.Add([&](int inc, engine::Transform*, ScoreType) { announced = inc; });
  // 0x100000002 is 2^32 + 2, so the 64-bit total keeps it whole while the event's int carries only
  // the low 32 bits, 2.
  score->IncScore(0x100000002LL, nullptr, ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(score->Score(), 0x100000002LL);
  EXPECT_EQ(announced, 2);
}

TEST(ScoreController, ResetAndSetupClearWithoutAnEvent) {
  engine::Runtime runtime;
  auto* score = engine::SceneObject::Create("Score")->Add<ScoreController>();
  int events = 0;
  score->IncScore(5, nullptr, ScoreType::DEFAULT_SCORE);
  // Subscribed after the first increase, so the 5 goes uncounted; the later 2 is the single event,
  // and neither Reset nor Setup adds another.
  score->onScore.Add([&](int, engine::Transform*, ScoreType) { ++events; });
  score->Reset();
  EXPECT_EQ(score->Score(), 0);
  score->IncScore(2, nullptr, ScoreType::DEFAULT_SCORE);
  score->Setup();
  EXPECT_EQ(score->Score(), 0);
  EXPECT_EQ(events, 1);
}

}  // namespace
