#include "app/AutopilotRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/Launcher.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/App.h"
#include "game/enemies/AI.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/Player.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The shipped game, seeded, played headless at 60 frames a second.
class AutopilotTest : public testing::Test {
 protected:
  AutopilotTest() {
    engine::App::SetDataFolder(data.Path());
    engine::Random::Seed(2024);
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    EXPECT_TRUE(session.Load(options)) << session.Error();
    session.GetRuntime().Frame();  // the app controller warms up level 1 of fresh progress
  }

  app::LevelResult Play(bool withPilot) {
    app::Autopilot pilot(session.GetRuntime(), session.Core());
    return app::PlayLevel(session.GetRuntime(), session.App(), withPilot ? &pilot : nullptr,
                          60 * 300);
  }
  testing_support::TempFolder data;
  engine::LogCapture quiet{true};
  app::LaunchOptions options;
  app::GameSession session;
};

TEST_F(AutopilotTest, WinsTheFirstLevelAndEachKillIsOnePointAndOneCoin) {
  const app::LevelResult result = Play(true);
  EXPECT_EQ(result.index, 0);
  EXPECT_TRUE(result.won) << result.Line();
  EXPECT_GT(result.kills, 0);
  EXPECT_EQ(result.score, result.kills);
  EXPECT_EQ(result.coins, result.kills);
  EXPECT_TRUE(quiet.Has(engine::LogLevel::Info, "VICTORY"));
}

TEST_F(AutopilotTest, NobodyFiringLosesTheFirstLevelToAnEnemy) {
  bool rigDead = false;
  session.Core().onGameOver.Add([&] { rigDead = session.Core().CurrentPlayer()->Dead(); });
  const app::LevelResult result = Play(false);
  EXPECT_TRUE(result.ended);
  EXPECT_FALSE(result.won);
  EXPECT_TRUE(rigDead);  // an enemy reached the kill volume
  EXPECT_EQ(result.score, 0);
  EXPECT_TRUE(quiet.Has(engine::LogLevel::Info, "GAME OVER"));
}

// Level 1 in play with one enemy kept and everything held still, so where the enemy stands is
// all that decides what the autopilot sees.
class AutopilotSight : public AutopilotTest {
 protected:
  AutopilotSight() {
    CoreDef& def = *session.Core().def;
    def.targetDef.walkSpeed = 0.0f;
    def.player.playerMoveSpeed = 0.0f;
    CoreController& core = session.Core();
    for (const auto& ref : core.AllEnemies())
      if (AI* later = ref.TryGet();
          later && later->Owner().FindUp<Section>() != core.CurrentSection()) {
        if (other)
          engine::DestroyNow(&later->Owner());
        else
          other = later;  // kept for tests of two, behind the rig
      }
    for (const auto& ref : core.CurrentSectionEnemies())
      if (AI* kept = ref.TryGet()) enemy = kept;
    session.App().Go();
    if (other) {
      other->GetTransform().SetPosition(engine::Vec3(0.0f, 0.0f, -6.0f));
      // It walks at the rig like the first.
      other->ActiveAI(true);
      other->target = &core.CurrentPlayer()->GetTransform();
      other->StartSection(core.CurrentSection(), core.CurrentPlayer());
    }
  }

  // The enemy `ahead` metres in front of the rig and `right` metres to its right.
  void Place(float right, float ahead) {
    enemy->GetTransform().SetPosition(engine::Vec3(right, 0.0f, ahead));
  }
  // Frames until the finger goes down or `seconds` run out; the game time it went down, or -1.
  double FirstPress(app::Autopilot& pilot, double seconds) {
    const engine::Clock& clock = session.GetRuntime().GetClock();
    const double until = clock.FrameNow() + seconds;
    while (clock.FrameNow() < until) {
      pilot.Act();
      session.GetRuntime().Frame();
      if (session.Core().CurrentPlayer()->inputsHandler->IsDown()) return clock.FrameNow();
    }
    return -1.0;
  }

  // The enemy goes out of sight and the finger lifts, with nothing left in view.
  void LookAway(app::Autopilot& pilot) {
    Place(0.0f, -6.0f);
    for (int i = 0; i < 3; ++i) {
      pilot.Act();
      session.GetRuntime().Frame();
    }
    ASSERT_FALSE(session.Core().CurrentPlayer()->inputsHandler->IsDown());
  }

  AI* enemy = nullptr;
  AI* other = nullptr;  // one of a later section, walking, out of sight behind the rig
};

TEST_F(AutopilotSight, FiresOnlyAtAnEnemyThatShowsOnTheScreen) {
  ASSERT_NE(enemy, nullptr);
  struct Case {
    const char* what;
    float right, ahead;
    bool wall;  // a wall across the view, 4 m ahead
    bool fires;
  };
  // The view spans 20° either side of the axis on this 9:16 screen.
  const Case cases[] = {
      {"ahead", 0.5f, 8.0f, false, true},
      {"beside the rig, outside the view", 6.0f, 3.0f, false, false},
      {"behind the rig", 0.0f, -6.0f, false, false},
      {"ahead behind a wall", 0.5f, 8.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* wall = nullptr;
    if (c.wall) {
      wall = engine::SceneObject::Create("Wall");
      wall->GetTransform().SetPosition(engine::Vec3(0.0f, 1.5f, 4.0f));
      wall->Add<engine::BoxCollider>()->SetSize(engine::Vec3(8.0f, 3.0f, 0.3f));
    }
    Place(c.right, c.ahead);
    app::Autopilot pilot(session.GetRuntime(), session.Core(), app::kAutopilotSkills[2]);
    EXPECT_EQ(FirstPress(pilot, 2.0) >= 0.0, c.fires);
    EXPECT_EQ(pilot.View().Seen().empty(), !c.fires);
    if (wall) engine::DestroyNow(wall);
    LookAway(pilot);
  }
}

TEST_F(AutopilotSight, ReactsNoSoonerThanItsReactionTime) {
  ASSERT_NE(enemy, nullptr);
  for (const app::AutopilotSkill& skill : app::kAutopilotSkills) {
    SCOPED_TRACE(std::string(skill.name));
    Place(0.0f, -6.0f);  // out of sight behind the rig
    app::Autopilot pilot(session.GetRuntime(), session.Core(), skill);
    ASSERT_LT(FirstPress(pilot, 0.5), 0.0);
    Place(0.3f, 8.0f);  // it steps into view
    const double shown = session.GetRuntime().GetClock().FrameNow();
    const double pressed = FirstPress(pilot, 2.0);
    ASSERT_GE(pressed, 0.0);
    EXPECT_GE(pressed - shown, skill.reaction);
    EXPECT_LT(pressed - shown, skill.reaction + 0.1);  // and then at once
    LookAway(pilot);
  }
}

TEST_F(AutopilotSight, LetsBeAStandingEnemyTheBeamDoesNotSwellButNeverOneWalkingAtIt) {
  ASSERT_NE(enemy, nullptr);
  // The beam swells nothing, as on an enemy whose section has not begun, or on one that a
  // floating body in front of it screens.
  TargetDef& tuning = session.Core().def->targetDef;
  tuning.speedScaleUp = 0.0f;
  const float reach = tuning.maxTargetDistance;
  const engine::Clock& clock = session.GetRuntime().GetClock();
  const struct {
    const char* what;
    float reach;  // it walks at a rig within this, else stands
    bool keepsFiring;
  } cases[] = {{"standing", 1.0f, false}, {"walking at the rig", reach, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tuning.maxTargetDistance = c.reach;
    Place(0.3f, 8.0f);
    app::Autopilot pilot(session.GetRuntime(), session.Core(), app::kAutopilotSkills[2]);
    ASSERT_GE(FirstPress(pilot, 1.0), 0.0);
    const double until = clock.FrameNow() + 3.0;
    while (clock.FrameNow() < until) {
      pilot.Act();
      session.GetRuntime().Frame();
    }
    EXPECT_EQ(session.Core().CurrentPlayer()->inputsHandler->IsDown(), c.keepsFiring);
    if (!c.keepsFiring) {
      // Once it sets off walking at the rig, it is a threat again.
      tuning.maxTargetDistance = reach;
      EXPECT_GE(FirstPress(pilot, 1.0), 0.0);
    }
    LookAway(pilot);
  }
  tuning.maxTargetDistance = reach;
}

TEST_F(AutopilotSight, TurnsToANearerEnemyWalkingInButNotToOneBarelyNearer) {
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(other, nullptr);
  session.Core().def->targetDef.speedScaleUp = 0.0f;  // nobody swells and floats off
  const engine::Clock& clock = session.GetRuntime().GetClock();
  const struct {
    const char* what;
    float ahead;  // where the second one walks in, the first being 8 m ahead
    bool turns;
  } cases[] = {{"at half the distance", 4.0f, true}, {"barely nearer", 7.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    other->GetTransform().SetPosition(engine::Vec3(0.0f, 0.0f, -6.0f));
    Place(-0.8f, 8.0f);  // a little to the left
    app::Autopilot pilot(session.GetRuntime(), session.Core(), app::kAutopilotSkills[2]);
    ASSERT_GE(FirstPress(pilot, 1.0), 0.0);
    other->GetTransform().SetPosition(engine::Vec3(c.ahead * 0.15f, 0.0f, c.ahead));  // right
    const double until = clock.FrameNow() + 1.5;
    while (clock.FrameNow() < until) {
      pilot.Act();
      session.GetRuntime().Frame();
    }
    // The first one bears 5.7° left, the one walking in 8.5° right (positive yaw).
    float yaw = session.Core().CurrentPlayer()->GetTransform().Euler().y;
    yaw -= 360.0f * std::floor((yaw + 180.0f) / 360.0f);
    EXPECT_EQ(yaw > 1.4f, c.turns) << yaw;
    other->GetTransform().SetPosition(engine::Vec3(0.0f, 0.0f, -6.0f));
    LookAway(pilot);
  }
}

TEST(AutopilotRun, TheSameSeedPrintsTheSameLines) {
  engine::LogCapture quiet(true);
  app::LaunchOptions options;
  options.headless = true;
  options.autopilot = true;
  options.levels = 2;
  options.seed = 77;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  std::vector<std::string> runs;
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::Launch(options), 0);
    runs.push_back(testing::internal::GetCapturedStdout());
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].find("level 1: "), std::string::npos) << runs[0];
  EXPECT_NE(runs[0].find("level 2: "), std::string::npos) << runs[0];  // after winning level 1
  EXPECT_NE(runs[0].find("autopilot: "), std::string::npos) << runs[0];
}

}  // namespace
