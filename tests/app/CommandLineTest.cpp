/*
 * Checks how launch arguments become options, or else a message with an exit code. A result
 * without an exit code carries usable options; code 2 comes with an error and the usage text, code
 * 0 with the help. Most tests are tables of argument lists, each parsed on its own and traced by
 * its joined arguments, so that a failing entry can be told from the rest. Error lines are
 * compared word for word, so rewording a message means changing its entry here too.
 */
#include "app/CommandLine.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using app::LaunchOptions;
using app::ParseCommandLine;

// Puts one space between arguments and none in front; an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

TEST(CommandLine, BadInputPrintsUsageAndExitsWith2) {
  // The entries cover an unknown option, values left out, values of the wrong form, values out of
  // range, and an option given without the one it depends on. The window width 99999 is well
  // formed but above the limit of 16384.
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
    // Stops the test when there is no exit code, because the next line dereferences it.
    ASSERT_TRUE(result.exitCode.has_value());
    EXPECT_EQ(*result.exitCode, 2);
    EXPECT_TRUE(result.messageIsError);
    // The message has to hold both parts: the error, which starts with the program's name, and the
    // usage text.
    EXPECT_NE(result.message.find("puffball: "), std::string::npos);
    EXPECT_NE(result.message.find("Usage"), std::string::npos);
  }
}

TEST(CommandLine, ReadsEveryOption) {
  struct Case {
    std::vector<std::string> args;
    // A function per entry lets it look at just the fields its arguments are meant to set.
    std::function<void(const LaunchOptions&)> check;
  };
  const Case cases[] = {
      {{},
       [](const LaunchOptions& o) {
         EXPECT_EQ(o.mode, LaunchOptions::Mode::Play);
         EXPECT_FALSE(o.headless || o.autopilot || o.editor || o.mute || o.noSave);
         // 0 stands for no --frames given. It cannot be confused with a value from the user, since
         // --frames 0 is refused.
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
      {{"--seed", "18446744073709551615"},
       [](const LaunchOptions& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
      {{"--levels", "3"}, [](const LaunchOptions& o) { EXPECT_EQ(o.levels, 3); }},
      {{"--android-sdk", "26"}, [](const LaunchOptions& o) { EXPECT_EQ(o.androidSdk, 26); }},
      {{"--log-level", "debug"},
       [](const LaunchOptions& o) { EXPECT_EQ(o.logLevel, engine::LogLevel::Debug); }},
      {{"--log-level", "error"},
       [](const LaunchOptions& o) { EXPECT_EQ(o.logLevel, engine::LogLevel::Error); }},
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
         // Without --every the interval stays 0; --every 0 is refused, so a value of 0 here tells
         // that the option was not given.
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
    // The parser's own message is printed on failure, since it says which argument was refused.
    ASSERT_FALSE(result.exitCode) << result.message;
    c.check(result.options);
  }
}

// The first line of an error: what was wrong, as a person would say it, and short.
std::string ErrorLine(const std::vector<std::string>& args) {
  const auto result = ParseCommandLine(args);
  // The check is an EXPECT because the ASSERT macros return without a value and so cannot be used
  // in a function that returns a string.
  EXPECT_EQ(result.exitCode, 2);
  // Without a newline, find gives npos and substr returns the whole message.
  return result.message.substr(0, result.message.find('\n'));
}

TEST(CommandLine, BadValuesReadAsAPersonWouldWriteThem) {
  // 400 digits are more than a 64-bit integer or even a double can hold. Such a value must still
  // be reported as out of range, not as something that is no number.
  const std::string nines(400, '9');
  const std::string letters(300, 'x');
  // A quoted value is cut to its first 32 characters and an ellipsis, so 300 letters do not flood
  // the error line.
  const std::string cut(32, 'x');
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // Three kinds of mistake are told apart: 'abc' is no number, '2.5' and '1e5' are numbers but not
  // whole ones, and -5 is whole but out of range. The limits are tested from just outside:
  // 18446744073709551616 is one more than the largest unsigned 64-bit number, and 100 is one more
  // than the highest --android-sdk value.
  const Case cases[] = {
      {{"--levels", "0"}, "puffball: --levels must be 1 or more"},
      {{"--levels", "-5"}, "puffball: --levels must be 1 or more"},
      {{"--levels", nines}, "puffball: --levels must be at most 2147483647"},
      {{"--frames", "abc"}, "puffball: --frames: 'abc' is not a number"},
      {{"--frames", "2.5"}, "puffball: --frames: '2.5' is not a whole number"},
      {{"--frames", "0"}, "puffball: --frames must be 1 or more"},
      {{"--frames", letters}, "puffball: --frames: '" + cut + "…' is not a number"},
      {{"--seed", "18446744073709551616"}, "puffball: --seed must be 0 to 18446744073709551615"},
      {{"--seed", nines}, "puffball: --seed must be 0 to 18446744073709551615"},
      {{"--seed", "-1"}, "puffball: --seed must be 0 to 18446744073709551615"},
      {{"--seed", "1e5"}, "puffball: --seed: '1e5' is not a whole number"},
      {{"--android-sdk", "100"}, "puffball: --android-sdk must be 1 to 99"},
      {{"--android-sdk", "zero"}, "puffball: --android-sdk: 'zero' is not a number"},
      {{"--screenshot", "shots", "--every", "0"}, "puffball: --every must be 1 or more"},
      {{"level", "-1"}, "puffball: INDEX must be 0 or more"},
      {{"level", "x"}, "puffball: INDEX: 'x' is not a number"},
      {{"--lang", letters}, "puffball: --lang: unknown language code '" + cut + "…'"},
      {{"--window", letters},
       "puffball: --window: expected WIDTHxHEIGHT, each 1 to 16384, got '" + cut + "…'"},
      {{"--log-level", "loud"},
       "puffball: --log-level: 'loud' is not one of debug, info, warning, error"},
  };
  for (const Case& c : cases) {
    // The trace is cut to 60 characters because some arguments are hundreds of characters long.
    SCOPED_TRACE(Joined(c.args).substr(0, 60));
    EXPECT_EQ(ErrorLine(c.args), c.line);
  }
}

// `level INDEX` takes its options on either side of the index, and those given before the
// command.
TEST(CommandLine, TheLevelCommandTakesOptionsBeforeOrAfterTheIndex) {
  // The same values in four orders have to give the same options. In the second entry 11 belongs
  // to --seed, and the 4 after it has to be taken as the index. In the last, options given before
  // the command have to survive it.
  const std::vector<std::vector<std::string>> cases = {
      {"level", "4", "--seed", "11", "--data-dir", "/tmp/d", "--assets", "/tmp/a"},
      {"level", "--seed", "11", "4", "--data-dir", "/tmp/d", "--assets", "/tmp/a"},
      {"level", "--seed", "11", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "4"},
      {"--seed", "11", "--data-dir", "/tmp/d", "level", "--assets", "/tmp/a", "4"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(Joined(args));
    const auto result = ParseCommandLine(args);
    ASSERT_FALSE(result.exitCode) << result.message;
    const LaunchOptions& o = result.options;
    EXPECT_EQ(o.mode, LaunchOptions::Mode::PrintLevel);
    EXPECT_EQ(o.levelIndex, 4);
    EXPECT_EQ(o.seed, 11u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
  }
}

TEST(CommandLine, HelpListsEveryOptionAndExits0) {
  const auto help = ParseCommandLine({"--help"});
  ASSERT_TRUE(help.exitCode);
  EXPECT_EQ(*help.exitCode, 0);
  // Help was asked for, so it is not marked as an error, unlike the usage text after bad input.
  EXPECT_FALSE(help.messageIsError);
  // The list is kept by hand: an option added to the parser is not checked here until its name is
  // added too.
  for (const char* option :
       {"--headless", "--frames", "--seed", "--data-dir", "--assets", "--editor", "--mute",
        "--log-level", "PUFFBALL_LOG", "--window", "--screenshot", "--every", "--lang",
        "--validate", "--autopilot", "--skill", "--no-save", "level"})
    EXPECT_NE(help.message.find(option), std::string::npos) << option;
  // What a frame count of 0 does is said where the option is.
  EXPECT_NE(help.message.find("N 1 or more"), std::string::npos) << help.message;
}

}  // namespace
