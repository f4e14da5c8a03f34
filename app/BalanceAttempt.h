#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"

namespace app {

/// One attempt of the balance report: a level from fresh progress, a seed, a skill.
struct BalanceAttempt {
  std::int64_t levelIndex = 0;  ///< 0-based
  std::uint64_t seed = 0;
  std::string skill;

  friend bool operator==(const BalanceAttempt&, const BalanceAttempt&) = default;
};

/// How an attempt ended.
struct BalanceResult {
  enum class End {
    Won,
    Killed,      ///< an enemy reached the rig (`killer` says which kind)
    FrameLimit,  ///< the frame limit came first
    Crashed,     ///< the process playing it died (`detail` says how)
    TimedOut,    ///< the process playing it gave no answer in time and was ended
  };
  End end = End::Crashed;
  /// The kind of the enemy that reached the rig: the name of its template's root object.
  std::string killer;
  /// How a process died ("SIGSEGV", "exit code 3"); empty otherwise.
  std::string detail;
  double seconds = 0.0;  ///< game time from the start of play to the outcome
  std::int64_t frames = 0;
  int kills = 0;  ///< enemies that died, each counted once

  /// Whether the level was played to an outcome or to the frame limit (not crashed or hung).
  bool Played() const { return end != End::Crashed && end != End::TimedOut; }

  friend bool operator==(const BalanceResult&, const BalanceResult&) = default;
};

/// The seed an attempt plays with: its own seed and its level mixed, so that levels built from
/// the same definition are not drawn alike for the same seed, while the skills of a level
/// and seed meet the same level.
std::uint64_t PlaySeed(const BalanceAttempt& attempt);

/// Plays one attempt as `--autopilot` plays a level: the game scene loaded afresh from the
/// content (which the caller has checked), its progress new and at the attempt's level, the
/// engine's generator and the autopilot of the attempt's skill seeded with PlaySeed, the
/// autopilot pressing the screens' controls and playing for at most `options.frames` frames
/// (0: the autopilot's own limit). Everything the process keeps between attempts (the
/// application's settings, the saved data and preferences, in a folder of the attempt's own)
/// is put back afterwards, so an attempt plays the same whatever was played before it in the
/// process. False with the problems in `error` when the content cannot be loaded.
bool PlayBalanceAttempt(const BalanceAttempt& attempt, const LaunchOptions& options,
                        BalanceResult& result, std::string& error);

}  // namespace app
