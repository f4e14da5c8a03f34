#include "app/Launcher.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(WindowedPlay, ADisplayThatCannotBeReachedExits1WithOneLine) {
  const char* saved = std::getenv("DISPLAY");
  const std::string keep = saved ? saved : "";
  setenv("DISPLAY", ":4321", 1);  // nothing listens there
  setenv("SDL_VIDEODRIVER", "x11", 1);
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  testing_support::TempFolder data;
  options.dataDir = data.Path().string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Launch(options), 1);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.rfind("puffball: no display: ", 0), 0u) << printed;
  EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
  unsetenv("SDL_VIDEODRIVER");
  if (saved)
    setenv("DISPLAY", keep.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace

namespace {

struct ShotCase {
  int every;
  std::vector<std::string> files;
};

TEST(WindowedPlay, WritesTheLastFrameOrASeriesOfScreenshots) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const auto root = std::filesystem::temp_directory_path() / "puffball-shots";
  for (const ShotCase& c :
       {ShotCase{0, {"last.png"}}, ShotCase{2, {"frame_000002.png", "frame_000004.png"}}}) {
    SCOPED_TRACE(c.every);
    std::filesystem::remove_all(root);
    app::LaunchOptions options;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    options.dataDir = (root / "data").string();
    options.frames = 4;
    options.windowWidth = 90;
    options.windowHeight = 160;
    options.screenshot = (c.every ? root : root / "last.png").string();
    options.screenshotEvery = c.every;
    EXPECT_EQ(app::Launch(options), 0);
    for (const std::string& file : c.files) {
      EXPECT_TRUE(std::filesystem::exists(root / file)) << file;
      EXPECT_GT(std::filesystem::file_size(root / file), 100u) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(root / "frame_000003.png"));
  }
}

}  // namespace
