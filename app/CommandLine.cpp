#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>

#include "app/NumberOptions.h"
#include "engine/platform/DeviceLanguage.h"

namespace app {
namespace {

// Largest window side accepted; beyond it no GL driver makes a framebuffer.
constexpr int kMaxWindowSide = 16384;

// "WxH" with both sides in [1, kMaxWindowSide]; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [wEnd, wErr] = std::from_chars(begin, begin + x, width);
  auto [hEnd, hErr] = std::from_chars(begin + x + 1, end, height);
  return wErr == std::errc() && hErr == std::errc() && wEnd == begin + x && hEnd == end &&
         width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

// Options of every command: the content and data folders, the seed and the log's level.
void AddCommonOptions(CLI::App& cli, LaunchOptions& o, std::string& logLevel,
                      NumberOptions& numbers) {
  cli.add_option("--log-level", logLevel,
                 "What the console shows: debug, info, warning (the default, with errors) or "
                 "error; without it PUFFBALL_LOG says. The whole log goes to puffball.log in "
                 "the data folder")
      ->type_name("LEVEL")
      ->check(CLI::Validator(
          [](const std::string& name) {
            return engine::ParseLogLevel(name)
                       ? std::string()
                       : "'" + CutForMessage(name) + "' is not one of debug, info, warning, error";
          },
          ""));
  cli.add_option("--assets", o.assetsDir, "Folder holding the game's content")->type_name("DIR");
  cli.add_option("--data-dir", o.dataDir, "Folder for saved data and preferences")
      ->type_name("DIR");
  numbers
      .Add(cli, "--seed", o.seed, {0, std::numeric_limits<std::uint64_t>::max()},
           "Seed of the first level's generator, 0 to 18446744073709551615")
      ->type_name("S");
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  LaunchOptions& o = result.options;
  NumberOptions numbers;

  CLI::App cli("Puffball: inflate the enemies before they reach you.", "puffball");
  cli.set_help_flag("-h,--help", "Print this help and exit");
  bool validate = false;
  cli.add_flag("--headless", o.headless, "Run without a window (null audio device)");
  cli.add_flag("--autopilot", o.autopilot, "Let the autopilot play and print what happened");
  cli.add_flag("--editor", o.editor, "Authoring mode: debug lines, F2 physics shapes");
  cli.add_flag("--mute", o.mute, "Use the null audio device");
  numbers
      .Add(cli, "--frames", o.frames, {1},
           "Stop after N frames, N 1 or more (with --autopilot: at most N per level); "
           "without it the run ends with its level or its window")
      ->type_name("N");
  numbers
      .Add(cli, "--levels", o.levels, {1},
           "Levels the autopilot plays in a row, then exits (default 1)")
      ->type_name("N");
  cli.add_option("--skill", o.skill, "How well the autopilot plays: novice, casual or expert")
      ->type_name("SKILL")
      ->check(CLI::IsMember({"novice", "casual", "expert"}));
  cli.add_flag("--no-save", o.noSave,
               "Play without saving: read the saved data but write nothing to its folder");
  numbers
      .Add(cli, "--android-sdk", o.androidSdk, {1, 99},
           "SDK level of the simulated Android device, 1 to 99")
      ->type_name("N");
  std::string window;
  cli.add_option("--window", window, "Window size in pixels (default 540x960)")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& text) {
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h)
                       ? std::string()
                       : "expected WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxWindowSide) +
                             ", got '" + CutForMessage(text) + "'";
          },
          "WxH"));
  CLI::Option* screenshot =
      cli.add_option("--screenshot", o.screenshot,
                     "Write a PNG of the last frame to PATH (with --every, into the folder PATH)")
          ->type_name("PATH");
  numbers
      .Add(cli, "--every", o.screenshotEvery, {1}, "With --screenshot DIR: a PNG every N frames")
      ->type_name("N")
      ->needs(screenshot);
  cli.add_option("--lang", o.lang,
                 "Play in this language (\"fr\", \"pt_BR\") whatever the system's")
      ->type_name("CODE")
      ->check(CLI::Validator(
          [](const std::string& code) {
            return engine::DeviceLanguageFromLocale(code) == engine::DeviceLanguage::Unknown
                       ? "unknown language code '" + CutForMessage(code) + "'"
                       : std::string();
          },
          "CODE"));
  cli.add_flag("--validate", validate, "Check every asset and template, then exit");
  bool version = false;
  cli.add_flag("--version", version, "Print the version and exit");
  std::string logLevel;
  AddCommonOptions(cli, o, logLevel, numbers);

  CLI::App* level = cli.add_subcommand(
      "level", "Print the level that warm-up builds for INDEX (saved data only with --data-dir)");
  numbers.Add(*level, "INDEX", o.levelIndex, {0}, "0-based level index")->type_name("")->required();
  AddCommonOptions(*level, o, logLevel, numbers);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  std::string error;
  try {
    cli.parse(reversed);
    if (!numbers.ConvertAll(error)) throw CLI::ValidationError(error);
  } catch (const CLI::CallForHelp&) {
    result.exitCode = 0;
    result.message = cli.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 2;
    result.messageIsError = true;
    result.message = std::string("puffball: ") + e.what() + "\n\n" + cli.help();
    return result;
  }
  if (!window.empty()) ParseWindowSize(window, o.windowWidth, o.windowHeight);
  if (!logLevel.empty()) o.logLevel = engine::ParseLogLevel(logLevel);
  if (level->parsed())
    o.mode = LaunchOptions::Mode::PrintLevel;
  else if (validate)
    o.mode = LaunchOptions::Mode::Validate;
  else if (version)
    o.mode = LaunchOptions::Mode::PrintVersion;
  return result;
}

}  // namespace app
