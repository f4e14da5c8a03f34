#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/BalanceAttempt.h"

namespace app {

/// One row of the balance report: every attempt at one level with one skill.
struct BalanceRow {
  std::int64_t level = 1;  ///< 1-based
  std::string skill;
  int attempts = 0;
  int wins = 0;
  /// Attempts lost to an enemy that reached the rig, by the enemy's kind.
  std::map<std::string, int> killedBy;
  int frameLimit = 0;  ///< attempts still going at the frame limit
  int crashed = 0;
  int timedOut = 0;
  double seconds = 0.0;  ///< summed over the attempts played (not crashed or timed out)
  int kills = 0;         ///< summed likewise

  /// Attempts played to an outcome or to the frame limit.
  int Played() const { return attempts - crashed - timedOut; }
  /// Wins over all attempts, 0 to 1 (a crashed or hung attempt is no win).
  double WinRate() const { return attempts ? static_cast<double>(wins) / attempts : 0.0; }
  /// Mean game seconds of the attempts played; none when none was.
  std::optional<double> MeanSeconds() const;
  /// Mean kills of the attempts played; none when none was.
  std::optional<double> MeanKills() const;
};

/// The balance report's table: one row per level and skill, levels in order and, for each,
/// the skills in the order given.
class BalanceTable {
 public:
  /// Gathers `results` (of `attempts`, in the same order) into rows; `skills` orders them.
  BalanceTable(const std::vector<BalanceAttempt>& attempts,
               const std::vector<BalanceResult>& results, const std::vector<std::string>& skills);

  const std::vector<BalanceRow>& Rows() const { return rows_; }
  /// The row of `level` (1-based) and `skill`, or null.
  const BalanceRow* Find(std::int64_t level, const std::string& skill) const;
  /// Every kind of enemy that reached the rig in any row, by name.
  std::vector<std::string> Killers() const;
  /// Attempts of the whole table that crashed, and that timed out.
  int Crashed() const;
  int TimedOut() const;

  /// The table as CSV (fields quoted as RFC 4180 has it, lines ending in LF, a header row): level,
  /// skill, attempts, wins, win rate
  /// (%), mean level time (s), mean kills, then one "killed by KIND" column per enemy kind
  /// that reached the rig, "frame limit", "crashed" and "timed out" (counts of attempts).
  /// The same results give the same bytes.
  std::string Csv() const;

 private:
  std::vector<BalanceRow> rows_;
};

}  // namespace app
