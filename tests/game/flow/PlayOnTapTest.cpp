/*
 * Drives the game's flow states with scripted taps: a tap leaves warmup for play, and an outcome
 * returns to warmup by itself after a delay. Load must run first in each test, as it builds the
 * world, the component and the input source the rest relies on.
 */
#include "game/flow/PlayOnTap.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/game/AppTestWorld.h"

namespace {

class PlayOnTapTest : public gametest::AppWorld {
 protected:
  void Load() {
    AppWorld::Load();
    engine::SceneObject* holder = engine::SceneObject::Create("Menu");
    // Kept inactive while the component is added, so that app is already set when the object
    // becomes active.
    holder->SetActive(false);
    tap = holder->Add<PlayOnTap>();
    tap->app = app;
    holder->SetActive(true);
    input = &runtime.System<engine::Input>().EmplaceSource<engine::ScriptedInputSource>();
  }
  void Tap() {
    input->Press(engine::Vec2(100, 100));
    input->Release(input->NextFrame() + 1);
    runtime.RunFrames(2);
  }

  PlayOnTap* tap = nullptr;
  engine::ScriptedInputSource* input = nullptr;
};

TEST_F(PlayOnTapTest, ATapStartsPlayAndAnOutcomeLeadsBackToTheMenu) {
  Load();
  EXPECT_EQ(State(), &core->GS_WARMUP);
  Tap();
  EXPECT_EQ(State(), &core->GS_STARTED);
  Tap();
  EXPECT_EQ(State(), &core->GS_STARTED) << "taps during play are the game's";

  WinLevel();
  ASSERT_EQ(State(), &core->GS_WON);
  // 2 s at 0.25 s a frame.
  runtime.RunFrames(7);
  EXPECT_EQ(State(), &core->GS_WON);
  // Seven frames make 1.75 s, short of the delay; two more make 2.25 s.
  runtime.RunFrames(2);
  EXPECT_EQ(State(), &core->GS_WARMUP);
  EXPECT_EQ(core->CurrentLevelIdx(), 1);
}

TEST_F(PlayOnTapTest, AnOutcomeAlreadyLeftIsNotLeftAgain) {
  Load();
  app->Go();
  core->CurrentPlayer()->onKilled.Invoke(nullptr);
  app->Quit();
  int exits = 0;
  // Added after Quit, so only a later, second exit would count.
  app->onGameExited.Add([&exits] { ++exits; });
  runtime.RunFrames(12);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(State(), &core->GS_WARMUP);
}

}  // namespace
