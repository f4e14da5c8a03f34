/*
 * Checks the mode that prints a generated level instead of playing it, by launching the program
 * and reading what it prints. The printout must depend on the content, level index and seed alone,
 * bad content must give exit code 2, and the player's own saved data must stay untouched.
 * PrintedLevel wraps a launch with a throwaway data folder; the last test launches directly
 * because going without such a folder is its subject.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The options come by value, so setting dataDir does not reach the caller. Every call has a fresh
// folder, so two equal printouts cannot come from data shared between the runs.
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
  // Starting at -1 keeps a code that was never written from passing as success.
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
  // Captured here while PrintedLevel captures stdout; the two streams are separate, so the
  // captures may overlap.
  testing::internal::CaptureStderr();
  (void)PrintedLevel(options, &code);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(errors.find("tuning/NoLevels.asset.json: /levels: "), std::string::npos) << errors;
}

// Printing a level is a look at the content: without --data-dir it reads and writes nothing of
// the player's saved data, even a damaged file that reading would put aside.
TEST(LevelCommand, ReadsNoSavedDataUnlessGivenAFolder) {
  const testing_support::TempFolder home;
  const std::filesystem::path saved = home.Path() / "puffball";
  std::filesystem::create_directories(saved);
  testing_support::WriteText(saved / "progress.json", "{ damaged");
  const testing_support::ScopedEnv xdg("XDG_DATA_HOME", home.Path().c_str());
  // Drops a folder set by an earlier test in this process, so that the default location under
  // XDG_DATA_HOME is the one at stake.
  engine::App::SetDataFolder({});
  app::LaunchOptions options;
  options.mode = app::LaunchOptions::Mode::PrintLevel;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.levelIndex = 1;
  engine::LogCapture log(true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::Launch(options), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("level 1: 4 sections"), std::string::npos) << printed;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(saved))
    files.push_back(entry.path().filename().string());
  // The exact list fails if the damaged file is renamed, or if anything is written beside it.
  EXPECT_EQ(files, std::vector<std::string>{"progress.json"});
  EXPECT_EQ(testing_support::ReadText(saved / "progress.json"), "{ damaged");
  EXPECT_FALSE(log.HasContaining(engine::LogLevel::Info, saved.string()));
}

}  // namespace
