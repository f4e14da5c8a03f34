#include <gtest/gtest.h>

#include <string>

#include "app/Launcher.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

std::string PrintedLevel(app::LaunchOptions options, int* exitCode) {
  // Loading the game scene reads the saved settings: keep them out of the real data folder.
  const testing_support::TempFolder data;
  options.dataDir = data.Path().string();
  testing::internal::CaptureStdout();
  *exitCode = app::Launch(options);
  return testing::internal::GetCapturedStdout();
}

TEST(LevelCommand, TheSameSeedPrintsTheSameLevel) {
  app::LaunchOptions options;
  options.mode = app::LaunchOptions::Mode::PrintLevel;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.levelIndex = 3;
  options.seed = 11;
  int first = -1, second = -1;
  const std::string a = PrintedLevel(options, &first);
  const std::string b = PrintedLevel(options, &second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("level 3 (seed 11): 6 sections"), std::string::npos) << a;
  EXPECT_NE(a.find("section 0 SectionStart difficulty 0 start (0.00, 0.00, 0.00)"),
            std::string::npos)
      << a;
  EXPECT_NE(a.find("lowGround y "), std::string::npos) << a;
}

TEST(LevelCommand, BadContentExitsWithTwo) {
  app::LaunchOptions options;
  options.mode = app::LaunchOptions::Mode::PrintLevel;
  options.assetsDir = PUFFBALL_TEST_FIXTURES "/game_bad";
  int code = -1;
  testing::internal::CaptureStderr();
  (void)PrintedLevel(options, &code);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(errors.find("tuning/NoLevels.asset.json: /levels: "), std::string::npos) << errors;
}

}  // namespace
