#include "app/Launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/App.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

TEST(Launcher, ValidateExitsWith2OnBadContentAnd0WhenClean) {
  app::LaunchOptions options;
  options.mode = app::LaunchOptions::Mode::Validate;
  options.assetsDir = PUFFBALL_TEST_FIXTURES "/app/broken";
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Launch(options), 2);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Bad.asset.json: /type: unknown type 'NoSuchType'"), std::string::npos)
      << printed;

  const auto empty = std::filesystem::temp_directory_path() / "puffball-empty-assets";
  std::filesystem::create_directories(empty);
  options.assetsDir = empty.string();
  EXPECT_EQ(app::Launch(options), 0);
}

}  // namespace

namespace {

TEST(Launcher, HeadlessPlayBuildsAndStartsALevel) {
  app::LaunchOptions options;
  options.headless = true;
  options.frames = 30;
  options.seed = 5;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  testing_support::TempFolder data;
  options.dataDir = data.Path().string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::Launch(options), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("puffball (headless): level 1 with"), std::string::npos) << printed;
  // Started by the main menu's control, once the menu has faded in.
  EXPECT_NE(printed.find(": started"), std::string::npos) << printed;
  EXPECT_NE(printed.find("level 1 still playing after 30 frames"), std::string::npos) << printed;
}

TEST(Launcher, HeadlessRunsContinueFromTheSavedProgress) {
  const testing_support::TempFolder data;
  testing_support::WriteText(
      data.Path() / "progress.json",
      R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[3,17]},)"
      R"("vibrationEnabled":true,"audioEnabled":false})");
  app::LaunchOptions options;
  options.headless = true;
  options.frames = 5;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.dataDir = data.Path().string();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::Launch(options), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("puffball (headless): level 4 with"), std::string::npos) << printed;
    EXPECT_NE(printed.find("saved: next level 4, best score 0, coins 17"), std::string::npos)
        << printed;
  }
  const std::string analytics = testing_support::ReadText(data.Path() / "analytics.jsonl");
  EXPECT_NE(analytics.find(R"("progression":"level_4")"), std::string::npos) << analytics;
}

}  // namespace

namespace {

// Authoring and playing are set apart: an authoring run plays; checking content does not.
TEST(Launcher, SetsAuthoringAndPlayingApart) {
  struct Case {
    app::LaunchOptions::Mode mode;
    bool editor;
    bool playing;
  };
  const Case cases[] = {
      {app::LaunchOptions::Mode::Play, true, true},
      {app::LaunchOptions::Mode::Play, false, true},
      {app::LaunchOptions::Mode::Validate, true, false},
  };
  for (const Case& c : cases) {
    engine::App::Scope scope;
    app::LaunchOptions options;
    options.mode = c.mode;
    options.editor = c.editor;
    options.headless = true;
    options.frames = 1;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    testing_support::TempFolder data;
    options.dataDir = data.Path().string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::Launch(options), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine::App::Authoring(), c.editor);
    EXPECT_EQ(engine::App::Playing(), c.playing);
  }
}

}  // namespace
