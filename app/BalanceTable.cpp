/*
 * Tallies balance attempts into one row per level and skill, and prints those rows as CSV. The
 * constructor pairs attempts with results by index and gathers them in a map, whose key order
 * becomes the row order when the rows are moved into `rows_`. Lookups, totals and the CSV text
 * then only read that vector.
 */
#include "app/BalanceTable.h"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "game/progress/LevelNumber.h"

namespace app {
namespace {

// A CSV field: quoted when it holds a separator, a quote or a line end.
std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // Inside quotes a quote is doubled: a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// No value gives an empty cell, so a mean that does not exist is not read as a mean of 0.
std::string Decimal(std::optional<double> value, int places) {
  return value ? fmt::format("{:.{}f}", *value, places) : std::string();
}

}  // namespace

std::optional<double> BalanceRow::MeanSeconds() const {
  // With 5 attempts, 3 crashed and 2 timed out, Played() is 0 and the division would give NaN.
  if (Played() == 0) return std::nullopt;
  return seconds / Played();
}

std::optional<double> BalanceRow::MeanKills() const {
  if (Played() == 0) return std::nullopt;
  // The cast keeps the fraction: 7 kills in 2 attempts are 3.5, not 3.
  return static_cast<double>(kills) / Played();
}

BalanceTable::BalanceTable(const std::vector<BalanceAttempt>& attempts,
                           const std::vector<BalanceResult>& results,
                           const std::vector<std::string>& skills) {
  // Rows by level, then by the skill's place in `skills` (unlisted skills after, by name).
  auto place = [&skills](const std::string& skill) {
    const auto at = std::find(skills.begin(), skills.end(), skill);
    // An unlisted skill gets skills.size(), one past the last listed place; the name in the key
    // then orders such skills among themselves.
    return static_cast<std::size_t>(at - skills.begin());
  };
  std::map<std::pair<std::int64_t, std::pair<std::size_t, std::string>>, BalanceRow> rows;
  // Stops at the shorter list, so an attempt without a result is not counted.
  for (std::size_t i = 0; i < attempts.size() && i < results.size(); ++i) {
    const BalanceAttempt& attempt = attempts[i];
    const BalanceResult& result = results[i];
    // The first attempt of a level and skill creates the row with zero counts; later ones add to
    // it.
    BalanceRow& row = rows[{attempt.levelIndex, {place(attempt.skill), attempt.skill}}];
    row.level = LevelNumber(attempt.levelIndex);
    row.skill = attempt.skill;
    ++row.attempts;
    switch (result.end) {
      case BalanceResult::End::Won:
        ++row.wins;
        break;
      case BalanceResult::End::Killed:
        ++row.killedBy[result.killer];
        break;
      case BalanceResult::End::FrameLimit:
        ++row.frameLimit;
        break;
      case BalanceResult::End::Crashed:
        ++row.crashed;
        break;
      case BalanceResult::End::TimedOut:
        ++row.timedOut;
        break;
    }
    // The means divide by BalanceRow::Played(), so these sums must leave out the same attempts,
    // the crashed and the timed out.
    if (result.Played()) {
      row.seconds += result.seconds;
      row.kills += result.kills;
    }
  }
  for (auto& [key, row] : rows) rows_.push_back(std::move(row));
}

const BalanceRow* BalanceTable::Find(std::int64_t level, const std::string& skill) const {
  // The pointer returned leads into `rows_`, so it must not be used after the table is gone.
  for (const BalanceRow& row : rows_)
    if (row.level == level && row.skill == skill) return &row;
  return nullptr;
}

std::vector<std::string> BalanceTable::Killers() const {
  // The set drops repeats and sorts by name, which fixes the order of the CSV's killer columns.
  std::set<std::string> kinds;
  for (const BalanceRow& row : rows_)
    for (const auto& [kind, count] : row.killedBy) kinds.insert(kind);
  return {kinds.begin(), kinds.end()};
}

int BalanceTable::Crashed() const {
  int count = 0;
  for (const BalanceRow& row : rows_) count += row.crashed;
  return count;
}

int BalanceTable::TimedOut() const {
  int count = 0;
  for (const BalanceRow& row : rows_) count += row.timedOut;
  return count;
}

std::string BalanceTable::Csv() const {
  const std::vector<std::string> killers = Killers();
  std::string csv = "level,skill,attempts,wins,win rate (%),mean level time (s),mean kills";
  for (const std::string& kind : killers) csv += "," + Field("killed by " + kind);
  csv += ",frame limit,crashed,timed out\n";
  for (const BalanceRow& row : rows_) {
    csv += fmt::format("{},{},{},{},{:.1f},{},{}", row.level, Field(row.skill), row.attempts,
                       row.wins, 100.0 * row.WinRate(), Decimal(row.MeanSeconds(), 2),
                       Decimal(row.MeanKills(), 2));
    // A kind missing from this row still gets a 0, or the cells after it would slide under the
    // wrong headers.
    for (const std::string& kind : killers) {
      const auto found = row.killedBy.find(kind);
      csv += fmt::format(",{}", found == row.killedBy.end() ? 0 : found->second);
    }
    csv += fmt::format(",{},{},{}\n", row.frameLimit, row.crashed, row.timedOut);
  }
  return csv;
}

}  // namespace app
