/*
 * Launches the game in windowed mode, once against a display that does not exist and once, where a
 * display is available, to write screenshots. The first run happens in a child process and is
 * judged by its exit code and stderr, the others by the files they leave.
 */
#include "app/Launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "tests/engine/platform/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// In a process of its own: once another test opened a window, SDL's video stays up and this
// run would open one too, and play until it is closed.
TEST(WindowedPlay, ADisplayThatCannotBeReachedExits1WithOneLine) {
  // This style runs the test binary afresh for the child instead of only forking, so the child
  // inherits no SDL state from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4321", 1);  // nothing listens there
        setenv("SDL_VIDEODRIVER", "x11", 1);
        int code = 0;
        {
          app::LaunchOptions options;
          options.assetsDir = PUFFBALL_SOURCE_ASSETS;
          testing_support::TempFolder data;
          options.dataDir = data.Path().string();
          code = app::Launch(options);
        }
        std::fflush(nullptr);
        std::_Exit(code);
      },
      testing::ExitedWithCode(1),
      testing::AllOf(testing::StartsWith("puffball: no display: "),
                     testing::Truly([](const std::string& printed) {
                       // The first newline must also be the last character, which allows exactly
                       // one line. Empty output would pass this check alone, but the prefix check
                       // rejects it.
                       return printed.find('\n') == printed.size() - 1;
                     })));
}

}  // namespace

namespace {

// The screenshot interval of a run and the files it must leave; an interval of 0 stands for the
// last frame only.
struct ShotCase {
  int every;
  std::vector<std::string> files;
};

TEST(WindowedPlay, WritesTheLastFrameOrASeriesOfScreenshots) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY is treated like a missing one.
  if (!display || !*display) GTEST_SKIP() << "no display";
  const auto root = std::filesystem::temp_directory_path() / "puffball-shots";
  for (const ShotCase& c :
       {ShotCase{0, {"last.png"}}, ShotCase{2, {"frame_000002.png", "frame_000004.png"}}}) {
    SCOPED_TRACE(c.every);
    // Clears the files of the previous case or an earlier run, which could otherwise satisfy the
    // checks.
    std::filesystem::remove_all(root);
    app::LaunchOptions options;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    options.dataDir = (root / "data").string();
    options.frames = 4;
    options.windowWidth = 90;
    options.windowHeight = 160;
    // The path names a file for a single shot but a folder for a series.
    options.screenshot = (c.every ? root : root / "last.png").string();
    options.screenshotEvery = c.every;
    EXPECT_EQ(app::Launch(options), 0);
    for (const std::string& file : c.files) {
      EXPECT_TRUE(std::filesystem::exists(root / file)) << file;
      EXPECT_GT(std::filesystem::file_size(root / file), 100u) << file;
    }
    // With an interval of 2, four frames give shots 2 and 4 and must skip 3.
    EXPECT_FALSE(std::filesystem::exists(root / "frame_000003.png"));
  }
}

}  // namespace
