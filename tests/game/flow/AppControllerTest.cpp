/*
 * Drives the app from start-up through winning, losing, restarting, quitting and resetting, and
 * checks progress both through the app's getters and as the exact text of the saved file. The
 * fixture subscribes to events of the app, the core and the saved data and appends a short name
 * for each to one shared list, so a test can assert the order of events as well as their presence.
 * Load has to come before any use of the app. Most tests then clear the list once their setup is
 * done, so that it holds just what the action under test raised.
 */
#include "game/flow/AppController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Preferences.h"
#include "game/level/Section.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"
#include "game/progress/ScoreController.h"
#include "tests/game/AppTestWorld.h"

namespace {

using testing_support::ReadText;
using testing_support::WriteText;

// The complete file after a first start and again after a reset. It is compared as text, so the
// field order, the missing spaces and the empty inventory all count.
constexpr const char* kFirstStart =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";

class AppControllerTest : public gametest::AppWorld {
 protected:
  // Hides the base Load and calls it first, because the subscriptions need the app and core it
  // provides. Whatever is raised during that base load is therefore not in the list.
  void Load() {
    AppWorld::Load();
    Watch(app->onGameExited, "exited");
    Watch(app->onCurrenciesChanged, "currencies");
    Watch(app->onLevelChanged, "level");
    Watch(app->onLevelCleared, "cleared");
    Watch(app->onBestScoreChanged, "best");
    Watch(core->onWarmup, "warmup");
    Watch(core->onGameStarted, "started");
    Watch(saved().onStoredPlayerDataUpdated, "save");
  }
  // The name is captured by value because the handler outlives this call; the list is reached
  // through the fixture itself.
  void Watch(engine::Event<>& event, std::string name) {
    event.Add([this, name] { events.push_back(name); });
  }
  SavedDataController& saved() { return *app->savedDataController; }
  // Writes straight into the inventory, past the app's own operations. Tests that use it clear the
  // list afterwards, so it cannot disturb the expected events.
  void SetSaved(const SavedDataTUType& kind, std::int64_t count) {
    saved().SavedData().inventory.SetCount(kind, count);
  }
  void Score(std::int64_t points) {
    core->scoreController->IncScore(points, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
  }
  // Loses the level by raising the rig's event directly, with null as its argument, so no enemy
  // has to reach the rig.
  void Kill() { core->CurrentPlayer()->onKilled.Invoke(nullptr); }

  std::vector<std::string> events;
};

TEST_F(AppControllerTest, StartingWarmsUpTheSavedLevelBehindTheMenu) {
  // A rate other than 60 is set first, so the 60 checked below can only come from the start
  // itself.
  engine::App::SetTargetFrameRate(20);
  // Type 11 is the level index, so this file says that level 2 is the one to play.
  WriteText(SavedFile(), R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[2]}})");
  Load();
  EXPECT_EQ(engine::App::TargetFrameRate(), 60);
  EXPECT_FALSE(runtime.System<engine::PhysicsSystem>().autoSyncTransforms);
  EXPECT_EQ(State(), &core->GS_WARMUP);
  EXPECT_EQ(core->CurrentLevelIdx(), 2);
  EXPECT_EQ(app->GetPlayerLevel(), 2);
  app->Go();
  EXPECT_EQ(State(), &core->GS_STARTED);
}

TEST_F(AppControllerTest, FirstStartWritesTheInitialFile) {
  Load();
  EXPECT_EQ(ReadText(SavedFile()), kFirstStart);
  EXPECT_EQ(core->CurrentLevelIdx(), 0);
}

TEST_F(AppControllerTest, WonLevelWithoutScoreAdvancesTheLevelOnly) {
  Load();
  app->Go();
  events.clear();
  WinLevel();
  ASSERT_EQ(State(), &core->GS_WON);
  // The score is 0 and does not beat a best of 0, so no "best" appears; the save comes before the
  // level is announced as cleared.
  EXPECT_EQ(events, (std::vector<std::string>{"save", "cleared"}));
  EXPECT_EQ(app->GetPlayerLevel(), 1);
  EXPECT_EQ(app->GetBestScore(), 0);
  EXPECT_EQ(ReadText(SavedFile()), R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},)"
                                   R"("vibrationEnabled":true,"audioEnabled":true})");

  app->Quit();
  EXPECT_EQ(core->CurrentLevelIdx(), 1) << "the next level waits behind the menu";
  EXPECT_EQ(State(), &core->GS_WARMUP);
}

TEST_F(AppControllerTest, BestScoreIsSavedOnlyWhenBeaten) {
  struct Case {
    std::int64_t best;
    std::int64_t score;
    std::int64_t after;
    std::vector<std::string> events;
  };
  // The boundary is strict: 12 beats 10 and is saved, while 12 against 12 leaves the file and the
  // listeners alone.
  const Case cases[] = {
      {10, 12, 12, {"save", "best"}},
      {12, 12, 12, {}},
      {13, 12, 13, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "best " << c.best << ", score " << c.score);
    // The first case loads the world and the later ones reuse it.
    if (!app) Load();
    SetSaved(SavedDataTUType::BEST_SCORE_DEFAULT, c.best);
    // Restart begins a new level whose score starts from nothing. Without it the second case would
    // reach 24 points instead of 12. It also leaves the game started, so the kill below ends a
    // running level.
    app->Restart();
    Score(c.score);
    events.clear();
    Kill();
    EXPECT_EQ(State(), &core->GS_GAME_OVER);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(app->GetBestScore(), c.after);
    EXPECT_EQ(app->GetPlayerLevel(), 0) << "a lost level comes back";
  }
}

TEST_F(AppControllerTest, CoinsAreSavedAtOnceAndTheFileKeepsEveryKind) {
  Load();
  app->Go();
  events.clear();
  core->currenciesController.WinCurrency(3, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"save", "currencies"}));
  EXPECT_EQ(app->GetCurrencies(), 3);
  Score(40);
  WinLevel();
  // Keys and values are parallel lists in the order the kinds were first stored: 3 coins when they
  // were won, then level 1 and the best score of 40 at the victory.
  EXPECT_EQ(ReadText(SavedFile()),
            R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},{"type":10,"id":""}],)"
            R"("values":[3,1,40]},"vibrationEnabled":true,"audioEnabled":true})");
}

TEST_F(AppControllerTest, RestartLeavesAFreshLevelStartedWithinTheCall) {
  Load();
  app->Go();
  const engine::Ref<Player> oldRig = core->CurrentPlayer();
  events.clear();
  app->Restart();
  EXPECT_EQ(State(), &core->GS_STARTED);
  // No frame runs between the restart and these checks, so the new rig and all three events must
  // come from the call itself.
  EXPECT_NE(core->CurrentPlayer(), oldRig.TryGet());
  EXPECT_EQ(events, (std::vector<std::string>{"exited", "warmup", "started"}));
}

TEST_F(AppControllerTest, ResetDataAnnouncesCoinsThenLevelThenQuits) {
  Load();
  // Level and coins start away from 0 so that the reset has something to undo. A single save
  // covers both changes and precedes their announcements.
  SetSaved(SavedDataTUType::LEVEL_IDX, 4);
  SetSaved(SavedDataTUType::CURRENCY, 50);
  engine::Preferences::Shared().SetInt("seen", 1);
  events.clear();
  app->ResetData();
  EXPECT_EQ(events, (std::vector<std::string>{"save", "currencies", "level", "exited", "warmup"}));
  EXPECT_EQ(core->CurrentLevelIdx(), 0);
  EXPECT_EQ(app->GetCurrencies(), 0);
  EXPECT_FALSE(engine::Preferences::Shared().HasKey("seen"));
  EXPECT_EQ(ReadText(SavedFile()), kFirstStart);
}

TEST_F(AppControllerTest, DebugOperationsChangeAndSaveTheProgress) {
  Load();
  events.clear();
  app->DebugRich();
  app->DebugRich();
  // Two calls give 200000, so each adds 100000 to what is there instead of setting a fixed amount.
  EXPECT_EQ(app->GetCurrencies(), 200000);
  app->DebugPoor();
  EXPECT_EQ(app->GetCurrencies(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"save", "currencies", "save", "currencies", "save",
                                              "currencies"}));
  events.clear();
  app->DebugNextLevel();
  // The list ends at "warmup" without "started": the next level waits for Go, as it does after
  // quitting.
  EXPECT_EQ(events, (std::vector<std::string>{"save", "level", "exited", "warmup"}));
  EXPECT_EQ(core->CurrentLevelIdx(), 1);
}

TEST_F(AppControllerTest, AuthoringKeysActOnlyInTheAuthoringEnvironment) {
  struct Case {
    engine::Key key;
    bool authoring;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {engine::Key::R, false, {}},
      {engine::Key::Q, false, {}},
      {engine::Key::U, false, {}},
      {engine::Key::R, true, {"exited", "warmup", "started"}},
      {engine::Key::Q, true, {"exited", "warmup"}},
      {engine::Key::U, true, {"save", "level", "exited", "warmup"}},
  };
  Load();
  auto& keys = runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.key) << (c.authoring ? " authoring" : ""));
    engine::App::SetAuthoring(c.authoring);
    const std::int64_t level = app->GetPlayerLevel();
    keys.KeyDown(c.key);
    // The release is scheduled one frame after the press, so the key goes down in the first frame
    // below and up in the second. That second frame leaves no key held when the next case begins.
    keys.KeyUp(keys.NextFrame() + 1, c.key);
    events.clear();
    runtime.Frame();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(app->GetPlayerLevel(), level + (c.authoring && c.key == engine::Key::U ? 1 : 0));
    runtime.Frame();
  }
}

TEST_F(AppControllerTest, TestSectionRestartsOnALevelMadeOfThatSection) {
  Load();
  Section* chosen = db.LoadTemplate<Section>("templates/sections/Hard.template.json");
  ASSERT_NE(chosen, nullptr);
  Section::TestSection(chosen);
  // Choosing a section only sets a flag; the restart happens in the next frame, which also clears
  // it.
  EXPECT_TRUE(app->needRestart);
  events.clear();
  runtime.Frame();
  EXPECT_FALSE(app->needRestart);
  EXPECT_EQ(State(), &core->GS_STARTED);
  // The chosen section takes the middle place, index 1, between the initial and the final section.
  ASSERT_EQ(core->CurrentLevel().size(), 3u);
  EXPECT_EQ(core->CurrentLevelPrefabs()[1].TryGet(), chosen);
  EXPECT_EQ(core->CurrentLevel()[1]->Owner().name, "Hard");
}

}  // namespace
