/*
 * Plays through wins, losses and returns to the menu, and checks what the screens show at each
 * step. Game events come from the core and player, while moves between screens come from the
 * screens' own methods such as StartGame, Quit and Continue. The tests cover which screen is
 * active, the level and score numbers, the best-score mark and the section markers of the progress
 * bar. Saved progress carries over between attempts within a test, so the order of its steps
 * decides the expected numbers.
 */
#include "game/ui/UIRootController.h"

#include <gtest/gtest.h>

#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"
#include "game/progress/ScoreController.h"
#include "tests/game/ui/ScreensWorld.h"

namespace {

class UIRootControllerTest : public gametest::ScreensWorld {
 protected:
  // Raises the player's death event directly, with no enemy or damage involved. Tests run a frame
  // afterwards before they look for the game-over screen.
  void Kill() { core->CurrentPlayer()->onKilled.Invoke(nullptr); }
  void Score(std::int64_t points) {
    core->scoreController->IncScore(points, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
  }
  using Strings = std::vector<std::string>;
};

TEST_F(UIRootControllerTest, EachGameEventShowsItsScreenAlone) {
  Load();
  EXPECT_EQ(Shown(), Strings{"MainMenu"});
  mainMenu->StartGame();
  EXPECT_EQ(Shown(), Strings{"CoreGame"});
  Kill();
  runtime.Frame();
  EXPECT_EQ(Shown(), Strings{"GameOver"});
  gameOver->Quit();
  EXPECT_EQ(Shown(), Strings{"MainMenu"});
  mainMenu->StartGame();
  WinLevel();
  EXPECT_EQ(Shown(), Strings{"Victory"});
  victory->Continue();
  EXPECT_EQ(Shown(), Strings{"MainMenu"});
  // The HUD is no screen: it stays.
  EXPECT_TRUE(hud->Owner().ActiveSelf());
}

TEST_F(UIRootControllerTest, LevelNumbersFollowTheSavedIndex) {
  Load();
  // Reads a counter by the names given in BuildUi. It goes through Settled, so each call also runs
  // two frames.
  auto text = [&](const char* screen, const char* counter) {
    engine::SceneObject* object = ui->FindChild(screen)->FindChild(counter);
    return Settled(object->Get<Counter>());
  };
  // The saved index counts from 0 and the screens from 1.
  EXPECT_EQ(text("MainMenu", "Level"), "1");
  EXPECT_EQ(text("MainMenu", "Best"), "0");
  mainMenu->StartGame();
  EXPECT_EQ(text("CoreGame", "Level"), "1");  // counted up from 0
  Score(30);
  EXPECT_EQ(text("CoreGame", "Score"), "30");
  Kill();
  runtime.Frame();
  EXPECT_EQ(text("GameOver", "Level"), "1");  // the level lost
  EXPECT_EQ(text("GameOver", "Score"), "30");
  gameOver->Quit();
  EXPECT_EQ(text("MainMenu", "Level"), "1");  // the same level again
  EXPECT_EQ(text("MainMenu", "Best"), "30");

  mainMenu->StartGame();
  WinLevel();
  EXPECT_EQ(text("Victory", "Level"), "1");  // the level won
  // Each attempt starts its score again from 0; the 30 of the lost one survives only as the best.
  EXPECT_EQ(text("Victory", "Score"), "0");
  EXPECT_FALSE(best->ActiveSelf());  // 0 against a best of 30
  victory->Continue();
  EXPECT_EQ(text("MainMenu", "Level"), "2");
  mainMenu->StartGame();
  EXPECT_EQ(text("CoreGame", "Level"), "2");
}

TEST_F(UIRootControllerTest, LevelNumbersNeverOverflow) {
  Load();
  app->savedDataController->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, INT64_MAX);
  // Returns to the menu so that the level and screens are set up again from the index just
  // written.
  app->Quit();
  auto text = [&](const char* screen, const char* counter) {
    engine::SceneObject* object = ui->FindChild(screen)->FindChild(counter);
    return Settled(object->Get<Counter>());
  };
  auto marker = [&](engine::SceneObject* object) {
    return object->FindChild("Number")->Get<engine::ui::Text>()->GetText();
  };
  const std::string largest = "9223372036854775807";
  EXPECT_EQ(text("MainMenu", "Level"), largest);
  mainMenu->StartGame();
  EXPECT_EQ(text("CoreGame", "Level"), largest);
  // Start carries the current level and the last marker the next one. At the top of the range
  // there is no larger number, so both show the same value instead of overflowing.
  EXPECT_EQ(marker(bar->Owner().FindChild("Start")), largest);
  EXPECT_EQ(marker(&bar->Sections().back()->Owner()), largest);
  Kill();
  runtime.Frame();
  EXPECT_EQ(text("GameOver", "Level"), largest);
  gameOver->Quit();
  mainMenu->StartGame();
  WinLevel();
  EXPECT_EQ(text("Victory", "Level"), largest);
  // The win wraps the saved count below zero, as the inventory counts: that plays level 1.
  victory->Continue();
  EXPECT_EQ(text("MainMenu", "Level"), "1");
  mainMenu->StartGame();
  EXPECT_EQ(text("CoreGame", "Level"), "1");
  EXPECT_EQ(marker(bar->Owner().FindChild("Start")), "1");
  // Back in the normal range the two differ again: level 1 at the start, level 2 at the end.
  EXPECT_EQ(marker(&bar->Sections().back()->Owner()), "2");
}

TEST_F(UIRootControllerTest, VictoryAtTheBestScoreShowsTheMark) {
  Load();
  mainMenu->StartGame();
  WinLevel();  // 0 against a best of 0: equal counts
  EXPECT_TRUE(best->ActiveSelf());
  victory->Continue();
  mainMenu->StartGame();
  Score(12);
  // Beats the best of 0 left by the first win, so the mark shows for a higher score as well as for
  // an equal one.
  WinLevel();
  EXPECT_TRUE(best->ActiveSelf());
}

TEST_F(UIRootControllerTest, TheProgressBarFollowsTheSections) {
  Load();
  const auto& pool = core->def->sections;
  // Must hold before the three pool entries are indexed below.
  ASSERT_EQ(pool.size(), 3u);
  core->debugForcedLevel = {pool[0], pool[1], pool[2]};
  app->Quit();
  mainMenu->StartGame();
  runtime.Frame();
  // The row has two more markers than the three forced sections.
  ASSERT_EQ(bar->Sections().size(), 5u);
  // Writes one character per marker: C for current, x for complete, X for both and a dot for
  // neither. So "xC..." means the first section is done and the second is in play.
  auto flags = [&] {
    std::string out;
    for (const auto& marker : bar->Sections()) {
      auto* anim = marker->Get<engine::Animator>();
      const bool current = anim->GetBool("Current");
      const bool complete = anim->GetBool("Complete");
      out += current ? (complete ? 'X' : 'C') : (complete ? 'x' : '.');
    }
    return out;
  };
  // Writes a dash where the number is hidden, so "----2" says that only the last marker has one,
  // naming the next level.
  auto numbers = [&] {
    std::string out;
    for (const auto& marker : bar->Sections()) {
      auto* number = marker->Owner().FindChild("Number");
      out += number->ActiveSelf() ? number->Get<engine::ui::Text>()->GetText() : "-";
    }
    return out;
  };
  EXPECT_EQ(flags(), "C....");
  EXPECT_EQ(numbers(), "----2");
  EXPECT_EQ(sectionsCont->ChildCount(), 5);
  auto* start = gametest::FieldOf<engine::Ref<UISection>>(*bar, "startSection").Get();
  EXPECT_EQ(start->Owner().FindChild("Number")->Get<engine::ui::Text>()->GetText(), "1");

  // Waits for the game to leave the two in-between states instead of for one state to arrive, so
  // the same helper also serves the last section, which leads to the win.
  auto endSection = [&] {
    core->CurrentPlayer()->OnReachEnd.Invoke();
    runtime.RunUntil(
        [&] {
          return State() != &core->GS_SECTION_ENDING && State() != &core->GS_SECTION_TRANSTION;
        },
        40);
  };
  // The first section is ended by hand rather than with endSection, to stop in the ending state
  // and catch the marker while it is both complete and current.
  core->CurrentPlayer()->OnReachEnd.Invoke();
  runtime.RunUntil([&] { return State() == &core->GS_SECTION_ENDING; }, 40);
  EXPECT_EQ(flags(), "X....");  // complete, and still current until the index moves
  runtime.RunUntil([&] { return State() == &core->GS_STARTED; }, 40);
  EXPECT_EQ(flags(), "xC...");
  endSection();
  EXPECT_EQ(core->CurrentSectionIndex(), 2);
  EXPECT_EQ(flags(), "xxC..");
  for (int i = 0; i < 3; ++i) endSection();
  // The index is now one past the last of the five markers (0 to 4), so none is current and all
  // are complete.
  EXPECT_EQ(core->CurrentSectionIndex(), 5);
  EXPECT_EQ(flags(), "xxxxx");

  // The next level rebuilds the row: the old markers go at the end of the frame.
  victory->Continue();
  mainMenu->StartGame();
  runtime.Frame();
  // Markers left over from the previous row would make this count too high.
  EXPECT_EQ(sectionsCont->ChildCount(), static_cast<int>(core->CurrentLevelPrefabs().size()));
}

}  // namespace
