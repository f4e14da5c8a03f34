#include "app/Launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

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
