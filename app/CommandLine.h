#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BalanceOptions.h"
#include "engine/core/Log.h"

namespace app {

/// What the player (or a script) asked for on the command line.
struct LaunchOptions {
  /// BalanceWorker is the balance report's own: a process that plays the attempts it is sent.
  enum class Mode { Play, Validate, PrintLevel, PrintVersion, Balance, BalanceWorker };
  Mode mode = Mode::Play;
  bool headless = false;
  bool autopilot = false;
  bool editor = false;
  /// The null audio device even where there is a sound card.
  bool mute = false;
  /// Frames to run (`--frames N`, N 1 or more); 0, when not given, means until the run ends
  /// on its own (headless) or the window closes. The autopilot and the balance report: at
  /// most N frames per level, 0 for the autopilot's own limit.
  int frames = 0;
  /// The window's size in screen coordinates (`--window WxH`).
  int windowWidth = 540;
  int windowHeight = 960;
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  /// `--no-save`: play without writing anything to the data folder (saved files are still
  /// read), for instance beside another game that uses the same folder.
  bool noSave = false;
  std::string assetsDir;
  /// PNG of the last frame, or with screenshotEvery a folder receiving one every N frames.
  std::string screenshot;
  int screenshotEvery = 0;
  /// Levels the autopilot plays in a row (`--levels N`).
  int levels = 1;
  /// How well the autopilot plays (`--skill novice|casual|expert`).
  std::string skill = "casual";
  /// SDK level of the simulated Android device (`--android-sdk N`); the device's own default
  /// when unset.
  std::optional<int> androidSdk;
  /// `--lang CODE`: the device language to use in place of the environment's ("fr", "pt_BR").
  std::string lang;
  /// `--log-level`: what the console shows; none: PUFFBALL_LOG, else warnings and errors.
  std::optional<engine::LogLevel> logLevel;
  /// `level INDEX`, 0 or more.
  std::int64_t levelIndex = 0;
  /// `balance`: what the report plays and where it goes.
  BalanceOptions balance;
};

/// The result of parsing: the options, or an exit code with the text to print.
struct ParseResult {
  LaunchOptions options;
  std::optional<int> exitCode;  ///< set when the program should stop at once
  std::string message;          ///< usage or error text to print
  bool messageIsError = false;
};

/// Parses the command line. Unknown or malformed options give exit code 2 with one line saying
/// what is wrong ("--levels must be 1 or more") and the usage.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
