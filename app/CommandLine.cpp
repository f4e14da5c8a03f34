/*
 * Turns the program's arguments into LaunchOptions, or into a message and an exit code.
 * ParseCommandLine declares the options and subcommands on a CLI11 parser, parses once, and then
 * converts what was kept as text: numbers through NumberOptions, the level range, skills, window
 * size and log level through their own parsers. Options are bound to variables by reference, so
 * those have to live until parsing is done. Errors from the parse and from the conversions of
 * numbers, levels and skills meet in one handler.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "app/AutopilotSkill.h"
#include "app/NumberOptions.h"
#include "engine/platform/DeviceLanguage.h"

namespace app {
namespace {

// Largest window side accepted; beyond it no GL driver makes a framebuffer.
constexpr int kMaxWindowSide = 16384;

// "WxH" with both sides in [1, kMaxWindowSide]; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // Splits at the first x, and each number must fill its side. "540x960" passes; in "540x960x2"
  // the height stops at the second x, short of the end, and the text is refused. The outputs may
  // be changed even when the answer is false.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [wEnd, wErr] = std::from_chars(begin, begin + x, width);
  auto [hEnd, hErr] = std::from_chars(begin + x + 1, end, height);
  return wErr == std::errc() && hErr == std::errc() && wEnd == begin + x && hEnd == end &&
         width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

// Highest level number the balance report takes.
constexpr std::uint64_t kMaxBalanceLevel = 1000000;

// "A-B" (or "A" alone) into the 1-based levels `first` to `last`; the message when it is not
// such a range.
std::string ParseLevelRange(const std::string& text, std::int64_t& first, std::int64_t& last) {
  const std::string bad =
      "--levels: '" + CutForMessage(text) + "' is not a range of levels such as 1-30";
  // Without a dash both ends are the same text, so "5" means 5 to 5. In "1-2-3" the second part is
  // "2-3", which the digit test below refuses, as it does the empty first part of "-5".
  const auto dash = text.find('-');
  const std::string from = text.substr(0, dash);
  const std::string to = dash == std::string::npos ? from : text.substr(dash + 1);
  std::uint64_t a = 0, b = 0;
  // The pairs hold pointers, so the loop writes its results into `a` and `b`.
  for (auto [part, value] : {std::pair{&from, &a}, std::pair{&to, &b}}) {
    if (part->empty() || part->find_first_not_of("0123456789") != std::string::npos) return bad;
    // Digits only: what does not read is too large.
    if (std::from_chars(part->data(), part->data() + part->size(), *value).ec != std::errc())
      *value = kMaxBalanceLevel + 1;
  }
  // A number too big for 64 bits arrives as kMaxBalanceLevel + 1, so it is answered with the
  // allowed range and not as bad form.
  if (a < 1 || b < 1 || a > kMaxBalanceLevel || b > kMaxBalanceLevel)
    return "--levels: levels are numbered 1 to " + std::to_string(kMaxBalanceLevel);
  if (b < a) return "--levels: " + CutForMessage(text) + " ends before it starts";
  // Written only once every check has passed; up to kMaxBalanceLevel the values fit the signed
  // type.
  first = static_cast<std::int64_t>(a);
  last = static_cast<std::int64_t>(b);
  return {};
}

// "novice,expert" into the skills it names, each once, in order; the message when one is no
// skill.
std::string ParseSkills(const std::string& text, std::vector<std::string>& skills) {
  // Collected aside, so a bad name leaves the caller's list as it was.
  std::vector<std::string> named;
  std::size_t at = 0;
  while (true) {
    const auto comma = text.find(',', at);
    // The last name has no comma after it and takes the rest of the text. After a trailing comma
    // `at` equals the text's size, which substr accepts, and the name is empty.
    const std::string name = text.substr(at, comma == std::string::npos ? comma : comma - at);
    if (!FindAutopilotSkill(name))
      return "--skill: '" + CutForMessage(name) + "' is not one of novice, casual, expert";
    // Keeps the first mention only: "expert,novice,expert" becomes expert, novice.
    if (std::find(named.begin(), named.end(), name) == named.end()) named.push_back(name);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  skills = std::move(named);
  return {};
}

// The content folder and the log's level: options of every command.
void AddContentOptions(CLI::App& cli, LaunchOptions& o, std::string& logLevel) {
  // Each command that calls this binds the same variables, so the option lands in one place
  // whether it stands before or after the subcommand's name. The check only accepts or refuses the
  // name; ParseCommandLine converts it later.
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
}

// Options of every command that reads saved data or builds levels: the content and data
// folders, the seed and the log's level.
void AddCommonOptions(CLI::App& cli, LaunchOptions& o, std::string& logLevel,
                      NumberOptions& numbers) {
  AddContentOptions(cli, o, logLevel);
  cli.add_option("--data-dir", o.dataDir, "Folder for saved data and preferences")
      ->type_name("DIR");
  // The upper limit is the largest 64-bit unsigned value, so the whole range of the seed can be
  // given.
  numbers
      .Add(cli, "--seed", o.seed, {0, std::numeric_limits<std::uint64_t>::max()},
           "Seed of the first level's generator, 0 to 18446744073709551615")
      ->type_name("S");
}

// `balance`: its options; the range and the skills come as text, read after parsing.
CLI::App* AddBalanceCommand(CLI::App& cli, LaunchOptions& o, std::string& logLevel,
                            NumberOptions& numbers, std::string& levels, std::string& skills) {
  BalanceOptions& b = o.balance;
  CLI::App* balance = cli.add_subcommand(
      "balance",
      "Play levels headless with the autopilot, for each seed and skill, and write "
      "balance.csv and balance.png");
  // Not the main command's --levels, which is a count: this one is a range, kept as text until
  // ParseLevelRange reads it.
  balance->add_option("--levels", levels, "The levels to play, as A-B (1-30) or one level")
      ->type_name("A-B")
      ->required();
  numbers
      .Add(*balance, "--seeds", b.seeds, {1},
           "Attempts per level and skill, with the seeds 1 to N (default 10)")
      ->type_name("N");
  // Also text for now. When it is not given the string stays empty and the list already in the
  // options is kept.
  balance
      ->add_option("--skill", skills,
                   "The autopilot's skills, comma-separated (default novice,casual,expert)")
      ->type_name("S[,S...]");
  balance->add_option("--out", b.out, "Folder for the report (default: the current folder)")
      ->type_name("DIR");
  numbers
      .Add(*balance, "--jobs", b.jobs, {1, 1024}, "Attempts played at once (default: one per core)")
      ->type_name("N");
  // Shares `o.frames` with the main command and the worker.
  numbers
      .Add(*balance, "--frames", o.frames, {1},
           "At most N frames per attempt (default 36000: ten minutes of play)")
      ->type_name("N");
  numbers
      .Add(*balance, "--timeout", b.timeoutSeconds, {1, 86400},
           "Seconds an attempt may take before it counts as hung (default 120)")
      ->type_name("S");
  AddContentOptions(*balance, o, logLevel);
  return balance;
}

// The balance report's worker: plays the attempts it reads on its input. Not for people.
CLI::App* AddBalanceWorker(CLI::App& cli, LaunchOptions& o, std::string& logLevel,
                           NumberOptions& numbers) {
  CLI::App* worker = cli.add_subcommand("balance-worker", "");
  // CLI11 leaves a subcommand with an empty group name out of the help.
  worker->group("");
  numbers.Add(*worker, "--frames", o.frames, {1}, "");
  AddContentOptions(*worker, o, logLevel);
  return worker;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  // A reference into `result`, so the options parsed below land directly in what is returned.
  LaunchOptions& o = result.options;
  // Holds the numeric options of all the commands until ConvertAll, so it is declared before the
  // parser and used by each command.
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
  // These names also stand in the message of ParseSkills and in the help texts, so a new skill has
  // to be added there too.
  cli.add_option("--skill", o.skill, "How well the autopilot plays: novice, casual or expert")
      ->type_name("SKILL")
      ->check(CLI::IsMember({"novice", "casual", "expert"}));
  cli.add_flag("--no-save", o.noSave,
               "Play without saving: read the saved data but write nothing to its folder");
  numbers
      .Add(cli, "--android-sdk", o.androidSdk, {1, 99},
           "SDK level of the simulated Android device, 1 to 99")
      ->type_name("N");
  // Stays empty when the option is not given, which leaves the window size in the options
  // untouched.
  std::string window;
  cli.add_option("--window", window, "Window size in pixels (default 540x960)")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& text) {
            // Thrown away: the check only tests the text, and the size is read again after the
            // parse.
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h)
                       ? std::string()
                       : "expected WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxWindowSide) +
                             ", got '" + CutForMessage(text) + "'";
          },
          ""));
  // Kept in a variable so that --every can name it as the option it needs; --every alone is an
  // error.
  CLI::Option* screenshot =
      cli.add_option("--screenshot", o.screenshot,
                     "Write a PNG of the last frame to PATH (with --every, into the folder PATH)")
          ->type_name("PATH");
  numbers
      .Add(cli, "--every", o.screenshotEvery, {1}, "With --screenshot DIR: a PNG every N frames")
      ->type_name("N")
      ->needs(screenshot);
  cli.add_option("--lang", o.lang,
                 "Play in this language (\"fr\", \"pt_BR\") instead of the system's language")
      ->type_name("CODE")
      ->check(CLI::Validator(
          [](const std::string& code) {
            return engine::DeviceLanguageFromLocale(code) == engine::DeviceLanguage::Unknown
                       ? "unknown language code '" + CutForMessage(code) + "'"
                       : std::string();
          },
          ""));
  cli.add_flag("--validate", validate, "Check every asset and template, then exit");
  bool version = false;
  cli.add_flag("--version", version, "Print the version and exit");
  std::string logLevel;
  AddCommonOptions(cli, o, logLevel, numbers);

  CLI::App* level = cli.add_subcommand(
      "level", "Print the level that warm-up builds for INDEX (saved data only with --data-dir)");
  // A name without dashes makes this a positional argument, as in "level 4".
  numbers.Add(*level, "INDEX", o.levelIndex, {0}, "0-based level index")->type_name("")->required();
  // Declared again for the subcommand, so that these options may also follow its name.
  AddCommonOptions(*level, o, logLevel, numbers);
  std::string levels, skills;
  CLI::App* balance = AddBalanceCommand(cli, o, logLevel, numbers, levels, skills);
  CLI::App* worker = AddBalanceWorker(cli, o, logLevel, numbers);

  // CLI11 takes a vector of arguments last one first, as it consumes them from the back. In their
  // normal order they would be read backwards.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  std::string error;
  try {
    cli.parse(reversed);
    // Has to follow the parse, which is what collects the numbers. Its error is thrown as a CLI11
    // one so that the handler below words it like the others.
    if (!numbers.ConvertAll(error)) throw CLI::ValidationError(error);
    // Only when `balance` was given: otherwise `levels` is empty, and ParseLevelRange would refuse
    // it.
    if (balance->parsed()) {
      error = ParseLevelRange(levels, o.balance.firstLevel, o.balance.lastLevel);
      if (error.empty() && !skills.empty()) error = ParseSkills(skills, o.balance.skills);
      if (!error.empty()) throw CLI::ValidationError(error);
    }
  } catch (const CLI::CallForHelp&) {
    // Asking for help is a kind of ParseError in CLI11, so this handler has to come before the
    // general one, or help would end with exit code 2.
    result.exitCode = 0;
    result.message = cli.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 2;
    result.messageIsError = true;
    // The reason comes first, then a blank line and the full help.
    result.message = std::string("puffball: ") + e.what() + "\n\n" + cli.help();
    return result;
  }
  // The result needs no check, as the option's validator has already accepted this text.
  if (!window.empty()) ParseWindowSize(window, o.windowWidth, o.windowHeight);
  if (!logLevel.empty()) o.logLevel = engine::ParseLogLevel(logLevel);
  // A subcommand wins over the flags, and --validate over --version: with both flags given the
  // mode is Validate. With none of them the mode keeps its initial value.
  if (level->parsed())
    o.mode = LaunchOptions::Mode::PrintLevel;
  else if (balance->parsed())
    o.mode = LaunchOptions::Mode::Balance;
  else if (worker->parsed())
    o.mode = LaunchOptions::Mode::BalanceWorker;
  else if (validate)
    o.mode = LaunchOptions::Mode::Validate;
  else if (version)
    o.mode = LaunchOptions::Mode::PrintVersion;
  return result;
}

}  // namespace app
