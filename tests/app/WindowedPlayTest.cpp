#include "app/Launcher.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/TempFolder.h"

#include <cstdlib>
#include <filesystem>

namespace {

TEST(WindowedPlay, ADisplayThatCannotBeReachedExits1WithOneLine) {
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
}

}  // namespace
