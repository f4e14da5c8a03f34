#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using app::LaunchOptions;
using app::ParseCommandLine;

TEST(CommandLine, BadInputPrintsUsageAndExitsWith2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"}, {"--frames"}, {"--frames", "many"}, {"--frames", "-3"}, {"level"},
      {"level", "x"},       {"extra"}, {"--levels", "0"}, {"--android-sdk", "zero"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? "" : args[0] + (args.size() > 1 ? " " + args[1] : ""));
    const auto result = ParseCommandLine(args);
    ASSERT_TRUE(result.exitCode.has_value());
    EXPECT_EQ(*result.exitCode, 2);
    EXPECT_TRUE(result.messageIsError);
    EXPECT_NE(result.message.find("Usage"), std::string::npos);
  }
}

TEST(CommandLine, ReadsModesAndOptions) {
  auto play = ParseCommandLine({"--headless", "--autopilot", "--frames", "120", "--seed", "7",
                                "--data-dir", "/tmp/d", "--assets", "/tmp/a"});
  ASSERT_FALSE(play.exitCode);
  EXPECT_EQ(play.options.mode, LaunchOptions::Mode::Play);
  EXPECT_TRUE(play.options.headless);
  EXPECT_TRUE(play.options.autopilot);
  EXPECT_EQ(play.options.frames, 120);
  EXPECT_EQ(play.options.seed, 7u);
  EXPECT_EQ(play.options.dataDir, "/tmp/d");
  EXPECT_EQ(play.options.assetsDir, "/tmp/a");
  EXPECT_EQ(play.options.levels, 1);
  EXPECT_FALSE(play.options.androidSdk);

  auto autopilot = ParseCommandLine({"--autopilot", "--levels", "3", "--android-sdk", "25"});
  ASSERT_FALSE(autopilot.exitCode);
  EXPECT_EQ(autopilot.options.levels, 3);
  EXPECT_EQ(autopilot.options.androidSdk, 25);

  auto level = ParseCommandLine({"level", "4", "--seed", "11"});
  ASSERT_FALSE(level.exitCode);
  EXPECT_EQ(level.options.mode, LaunchOptions::Mode::PrintLevel);
  EXPECT_EQ(level.options.levelIndex, 4);
  EXPECT_EQ(level.options.seed, 11u);

  auto validate = ParseCommandLine({"--validate", "--assets", "x"});
  ASSERT_FALSE(validate.exitCode);
  EXPECT_EQ(validate.options.mode, LaunchOptions::Mode::Validate);

  auto help = ParseCommandLine({"--help"});
  ASSERT_TRUE(help.exitCode);
  EXPECT_EQ(*help.exitCode, 0);
}

}  // namespace
