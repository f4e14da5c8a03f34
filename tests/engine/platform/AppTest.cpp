/*
 * Checks how App chooses and creates the data folder, and that its settings return when a nested
 * Services session ends. The functions are static but work on the current session's values, so
 * each test first sets what it relies on. A folder given to SetDataFolder is used as it is, while
 * an empty path hands the choice back to the environment.
 */
#include "engine/platform/App.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::App;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// An absolute XDG_DATA_HOME wins. Null, empty or relative, it gives way to HOME with .local/share
// added, and with no usable HOME either the result is an empty path.
TEST(App, DefaultDataFolderFromEnvironmentValues) {
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/puffball"},
      {nullptr, "/home/ann", "/home/ann/.local/share/puffball"},
      {"", "/home/ann", "/home/ann/.local/share/puffball"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"data/xdg", "/home/ann", "/home/ann/.local/share/puffball"},
      {"/data/xdg", nullptr, "/data/xdg/puffball"},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(App::DefaultDataFolder(c.xdg, c.home), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "null") << " / " << (c.home ? c.home : "null");
}

TEST(App, DataFolderFollowsEnvironmentAndIsCreated) {
  TempFolder temp;
  {
    ScopedEnv xdg("XDG_DATA_HOME", temp.Path().c_str());
    // Drops any folder set earlier, which would otherwise hide the variable set above.
    App::SetDataFolder({});
    EXPECT_EQ(App::DataFolder(), temp.Path() / "puffball");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "puffball"));
  }
  {
    // This folder does not exist yet, so the whole chain below it has to be created.
    const std::string home = (temp.Path() / "home").string();
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv homeEnv("HOME", home.c_str());
    App::SetDataFolder({});
    EXPECT_EQ(App::DataFolder(), temp.Path() / "home/.local/share/puffball");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "home/.local/share/puffball"));
  }
}

TEST(App, DataFolderOverride) {
  TempFolder temp;
  App::SetDataFolder(temp.Path() / "custom/deeper");
  EXPECT_EQ(App::DataFolder(), temp.Path() / "custom/deeper");
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "custom/deeper"));
}

TEST(App, DataFolderThatCannotBeMadeIsLoggedOnce) {
  TempFolder temp;
  // A regular file stands where a parent folder is needed, so creating "file/sub" must fail.
  testing_support::WriteText(temp.Path() / "file", "x");
  engine::LogCapture log(true);
  App::SetDataFolder(temp.Path() / "file/sub");
  // The path is returned even though the folder could not be made. Asking a second time must not
  // log the error again.
  EXPECT_EQ(App::DataFolder(), temp.Path() / "file/sub");
  (void)App::DataFolder();
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "file/sub"));
}

TEST(App, ANestedSessionLeavesEveryValueOfTheOuterOne) {
  TempFolder temp;
  App::SetDataFolder(temp.Path());
  // The outer values are read, not assumed, and authoring is inverted below so that the inner
  // session really differs.
  const bool authoring = App::Authoring();
  const engine::Platform platform = App::Platform();
  const int frameRate = App::TargetFrameRate();
  {
    // Opens the inner session. The setters below, and the quit request, reach only this one, and
    // its end at the closing brace brings the outer values back.
    engine::Services session;
    App::SetAuthoring(!authoring);
    App::SetPlaying(false);
    App::SetPlatform(engine::Platform::Android);
    App::SetTargetFrameRate(30);
    App::SetDataFolder(temp.Path() / "other");
    App::SetDeviceLanguage(engine::DeviceLanguage::Greek);
    App::Quit();
    EXPECT_TRUE(App::QuitRequested());
    EXPECT_EQ(App::TargetFrameRate(), 30);
    EXPECT_EQ(App::Platform(), engine::Platform::Android);
  }
  EXPECT_EQ(App::Authoring(), authoring);
  EXPECT_TRUE(App::Playing());
  EXPECT_EQ(App::Platform(), platform);
  EXPECT_EQ(App::TargetFrameRate(), frameRate);
  EXPECT_EQ(App::DataFolder(), temp.Path());
  EXPECT_FALSE(App::QuitRequested());
}

TEST(App, Defaults) {
  EXPECT_EQ(App::Platform(), engine::Platform::Linux);
  EXPECT_EQ(App::TargetFrameRate(), 60);
  EXPECT_FALSE(App::Authoring());
  EXPECT_TRUE(App::Playing());
  App::Quit();
  EXPECT_TRUE(App::QuitRequested());
  App::ClearQuitRequest();
  EXPECT_FALSE(App::QuitRequested());
}

}  // namespace
