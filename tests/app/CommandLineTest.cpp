#include "app/CommandLine.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using app::LaunchOptions;
using app::ParseCommandLine;

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

TEST(CommandLine, BadInputPrintsUsageAndExitsWith2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"},
      {"--frames"},
      {"--frames", "many"},
      {"--frames", "-3"},
      {"level"},
      {"level", "x"},
      {"extra"},
      {"--window", "540"},
      {"--window", "0x960"},
      {"--window", "540x-1"},
      {"--window", "540x960x2"},
      {"--window", "99999x10"},
      {"--window", "ax b"},
      {"--every", "10"},  // needs --screenshot
      {"--screenshot", "/tmp/shots", "--every", "0"},
      {"--seed", "-1"},
      {"--levels", "0"},
      {"--android-sdk", "zero"},
      {"--lang", "xx"},
      {"--lang", "C"},
      {"--skill", "pro"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(Joined(args));
    const auto result = ParseCommandLine(args);
    ASSERT_TRUE(result.exitCode.has_value());
    EXPECT_EQ(*result.exitCode, 2);
    EXPECT_TRUE(result.messageIsError);
    EXPECT_NE(result.message.find("puffball: "), std::string::npos);
    EXPECT_NE(result.message.find("Usage"), std::string::npos);
  }
}

TEST(CommandLine, ReadsEveryOption) {
  struct Case {
    std::vector<std::string> args;
    std::function<void(const LaunchOptions&)> check;
  };
  const Case cases[] = {
      {{},
       [](const LaunchOptions& o) {
         EXPECT_EQ(o.mode, LaunchOptions::Mode::Play);
         EXPECT_FALSE(o.headless || o.autopilot || o.editor || o.mute || o.noSave);
         EXPECT_EQ(o.frames, 0);
         EXPECT_EQ(o.windowWidth, 540);
         EXPECT_EQ(o.windowHeight, 960);
         EXPECT_FALSE(o.seed);
         EXPECT_EQ(o.screenshotEvery, 0);
         EXPECT_EQ(o.skill, "casual");
       }},
      {{"--headless"}, [](const LaunchOptions& o) { EXPECT_TRUE(o.headless); }},
      {{"--autopilot"}, [](const LaunchOptions& o) { EXPECT_TRUE(o.autopilot); }},
      {{"--editor"}, [](const LaunchOptions& o) { EXPECT_TRUE(o.editor); }},
      {{"--mute"}, [](const LaunchOptions& o) { EXPECT_TRUE(o.mute); }},
      {{"--frames", "120"}, [](const LaunchOptions& o) { EXPECT_EQ(o.frames, 120); }},
      {{"--seed", "7"}, [](const LaunchOptions& o) { EXPECT_EQ(o.seed, 7u); }},
      {{"--data-dir", "/tmp/d"}, [](const LaunchOptions& o) { EXPECT_EQ(o.dataDir, "/tmp/d"); }},
      {{"--no-save"}, [](const LaunchOptions& o) { EXPECT_TRUE(o.noSave); }},
      {{"--assets", "/tmp/a"}, [](const LaunchOptions& o) { EXPECT_EQ(o.assetsDir, "/tmp/a"); }},
      {{"--window", "1280x720"},
       [](const LaunchOptions& o) {
         EXPECT_EQ(o.windowWidth, 1280);
         EXPECT_EQ(o.windowHeight, 720);
       }},
      {{"--screenshot", "shot.png"},
       [](const LaunchOptions& o) {
         EXPECT_EQ(o.screenshot, "shot.png");
         EXPECT_EQ(o.screenshotEvery, 0);
       }},
      {{"--screenshot", "shots", "--every", "30"},
       [](const LaunchOptions& o) {
         EXPECT_EQ(o.screenshot, "shots");
         EXPECT_EQ(o.screenshotEvery, 30);
       }},
      {{"--lang", "pt_BR"}, [](const LaunchOptions& o) { EXPECT_EQ(o.lang, "pt_BR"); }},
      {{"--skill", "novice"}, [](const LaunchOptions& o) { EXPECT_EQ(o.skill, "novice"); }},
      {{"--validate", "--assets", "x"},
       [](const LaunchOptions& o) { EXPECT_EQ(o.mode, LaunchOptions::Mode::Validate); }},
      {{"--lang", "pt_BR"}, [](const LaunchOptions& o) { EXPECT_EQ(o.lang, "pt_BR"); }},
      {{"--version"},
       [](const LaunchOptions& o) { EXPECT_EQ(o.mode, LaunchOptions::Mode::PrintVersion); }},
      {{"level", "4", "--seed", "11"},
       [](const LaunchOptions& o) {
         EXPECT_EQ(o.mode, LaunchOptions::Mode::PrintLevel);
         EXPECT_EQ(o.levelIndex, 4);
         EXPECT_EQ(o.seed, 11u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const auto result = ParseCommandLine(c.args);
    ASSERT_FALSE(result.exitCode) << result.message;
    c.check(result.options);
  }
}

TEST(CommandLine, HelpListsEveryOptionAndExits0) {
  const auto help = ParseCommandLine({"--help"});
  ASSERT_TRUE(help.exitCode);
  EXPECT_EQ(*help.exitCode, 0);
  EXPECT_FALSE(help.messageIsError);
  for (const char* option : {"--headless", "--frames", "--seed", "--data-dir", "--assets",
                             "--editor", "--mute", "--window", "--screenshot", "--every", "--lang",
                             "--validate", "--autopilot", "--skill", "--no-save", "level"})
    EXPECT_NE(help.message.find(option), std::string::npos) << option;
}

}  // namespace
