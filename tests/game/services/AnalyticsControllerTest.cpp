/*
 * Plays short rounds in the test world and checks the analytics records they leave behind. The
 * fixture reads the recorded file back and condenses each JSON line to a short string, so a whole
 * session compares as one ordered list. Saved level indexes and scores are pushed to their limits
 * to fix how they appear in event names and values.
 */
#include "game/services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"
#include "game/progress/ScoreController.h"
#include "tests/game/AppTestWorld.h"

namespace {

using engine::LogLevel;

class AnalyticsControllerTest : public gametest::AppWorld {
 protected:
  // Every recorded event as "status progression[ score]".
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    std::ifstream in(engine::Analytics::File());
    // One JSON object is parsed per line. If the file can't be opened the loop never runs and the
    // list is empty.
    for (std::string line; std::getline(in, line);) {
      const auto event = nlohmann::json::parse(line);
      std::string text =
          event["status"].get<std::string>() + " " + event["progression"].get<std::string>();
      // Start events carry no score, so the suffix appears only when the record has that member; a
      // score of 0 is still shown.
      if (event.contains("score")) text += " " + std::to_string(event["score"].get<int>());
      out.push_back(text);
    }
    return out;
  }
  void Score(std::int64_t points) {
    core->scoreController->IncScore(points, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
  }
};

TEST_F(AnalyticsControllerTest, StartingInitialisesTheServicesWithTheVersionName) {
  engine::LogCapture log(true);
  Load();
  EXPECT_TRUE(log.Has(LogLevel::Info, "Social service initialised"));
  EXPECT_EQ(engine::Analytics::BuildVersion(), "0.1");
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsControllerTest, ProgressionEventsGoGameFirstThenLevel) {
  Load();
  app->Go();
  Score(7);
  WinLevel();
  app->Quit();
  app->Go();
  app->Quit();
  // Winning moves the saved level on by one, so the second round starts level_2. Its quit follows
  // a start without an outcome and adds no record.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Start game", "Start level_1", "Complete game 7",
                                      "Complete level_1 7", "Start game", "Start level_2"}))
      << "a quit after a start sends nothing more";
}

TEST_F(AnalyticsControllerTest, LevelNamesCountFromOneAndScoresKeepTheirLow32Bits) {
  Load();
  // The saved index counts from zero, so 9 is reported as level_10. Losing leaves it unchanged,
  // and both rounds name the same level.
  app->savedDataController->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 9);
  app->Restart();
  Score(0x100000005ll);
  core->CurrentPlayer()->onKilled.Invoke(nullptr);
  app->Restart();
  // All 32 low bits set reads as -1 in a signed int. The total must also restart from zero each
  // round: added to the earlier 0x100000005 it would end in 4 instead.
  Score(0xFFFFFFFFll);
  core->CurrentPlayer()->onKilled.Invoke(nullptr);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Start game", "Start level_10", "Fail game 5",
                                                "Fail level_10 5", "Start game", "Start level_10",
                                                "Fail game -1", "Fail level_10 -1"}));
}

TEST_F(AnalyticsControllerTest, LevelNumbersNeverOverflow) {
  Load();
  // The largest index stops at the largest number; a win wraps the saved count below zero (the
  // inventory's own arithmetic), and a negative index plays and reports the first level.
  app->savedDataController->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, INT64_MAX);
  app->Restart();
  WinLevel();
  app->Restart();
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "Start game", "Start level_9223372036854775807", "Complete game 0",
                          "Complete level_9223372036854775807 0", "Start game", "Start level_1"}));
  // Adding one to INT64_MAX wraps to the lowest 64-bit value, which is why the round after the win
  // reported level_1.
  EXPECT_LT(app->GetPlayerLevel(), 0);
}

TEST_F(AnalyticsControllerTest, EventsAreLoggedAtDebugLevelWithTheirRecord) {
  Load();
  // Capturing starts after loading, so the two debug lines counted below come from Go alone: the
  // game start and the level start.
  engine::LogCapture log(true);
  app->Go();
  ASSERT_EQ(log.CountLevel(LogLevel::Debug), 2);
  std::ifstream in(engine::Analytics::File());
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(log.Records()[0].text, "Analytics: " + first);
  // ordered_json keeps members in file order, whereas plain json would sort them by key and hide
  // the order being checked.
  const auto event = nlohmann::ordered_json::parse(first);
  std::vector<std::string> members;
  for (const auto& [key, value] : event.items()) members.push_back(key);
  EXPECT_EQ(members,
            (std::vector<std::string>{"time", "session", "build", "status", "progression"}));
  EXPECT_EQ(event["session"].get<std::string>(), engine::Analytics::SessionId());
  EXPECT_EQ(event["session"].get<std::string>().size(), 32u);
}

// Subscribing must not call the callback straight away either, so the count stays at 0 after all
// three calls.
TEST(AnalyticsController, ImpressionListenersDoNothing) {
  int calls = 0;
  const auto callback = [&calls](const std::string&) { ++calls; };
  AnalyticsController::SubscribeMediationImpressions(callback);
  AnalyticsController::SubscribeNetworkImpressions(callback);
  AnalyticsController::SubscribeExchangeImpressions(callback);
  EXPECT_EQ(calls, 0);
}

}  // namespace
