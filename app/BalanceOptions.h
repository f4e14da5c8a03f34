#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// What `puffball balance` is asked to play and where it writes its report.
struct BalanceOptions {
  /// The levels played, 1-based and inclusive (`--levels A-B`).
  std::int64_t firstLevel = 1;
  std::int64_t lastLevel = 1;
  /// Attempts per level and skill, with the seeds 1 to N (`--seeds N`).
  int seeds = 10;
  /// The autopilot's skills, in the order given (`--skill S[,S…]`), each named once.
  std::vector<std::string> skills = {"novice", "casual", "expert"};
  /// The folder the report goes to (`--out DIR`); empty: the current folder.
  std::string out;
  /// Attempts played at once, each in a process of its own (`--jobs N`); 0: one per core.
  int jobs = 0;
  /// Wall-clock seconds an attempt may take before its process counts as hung (`--timeout`).
  int timeoutSeconds = 120;
  /// The program that plays the attempts; empty: this executable. Tests name the game's own
  /// executable here when they run from another one.
  std::string workerProgram;
};

}  // namespace app
