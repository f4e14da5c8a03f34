#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace app {
namespace {

void AddCommonOptions(CLI::App& cli, LaunchOptions& o) {
  cli.add_option("--assets", o.assetsDir, "Folder holding the game's content")->type_name("DIR");
  cli.add_option("--seed", o.seed, "Seed of the first level's generator")->type_name("S");
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  LaunchOptions& o = result.options;

  CLI::App cli("Puffball: inflate the enemies before they reach you.", "puffball");
  cli.set_help_flag("-h,--help", "Print this help and exit");
  bool validate = false;
  cli.add_flag("--headless", o.headless, "Run without a window (null audio device)");
  cli.add_flag("--autopilot", o.autopilot, "Let the autopilot play and print what happened");
  cli.add_flag("--editor", o.editor, "Authoring mode: debug keys and drawing");
  cli.add_option("--frames", o.frames, "Stop after this many frames")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--levels", o.levels, "Levels the autopilot plays in a row")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  cli.add_option("--android-sdk", o.androidSdk, "SDK level of the simulated Android device")
      ->type_name("N")
      ->check(CLI::Range(1, 99));
  cli.add_option("--data-dir", o.dataDir, "Folder for saved data and preferences")
      ->type_name("DIR");
  cli.add_option("--screenshot", o.screenshot, "Write PNG screenshots to this path")
      ->type_name("FILE");
  cli.add_flag("--validate", validate, "Check every asset and template, then exit");
  AddCommonOptions(cli, o);

  CLI::App* level = cli.add_subcommand("level", "Print the level that warm-up builds for INDEX");
  level->add_option("INDEX", o.levelIndex, "0-based level index")->required();
  AddCommonOptions(*level, o);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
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
  if (level->parsed())
    o.mode = LaunchOptions::Mode::PrintLevel;
  else if (validate)
    o.mode = LaunchOptions::Mode::Validate;
  return result;
}

}  // namespace app
