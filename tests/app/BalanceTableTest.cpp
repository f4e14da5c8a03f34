/*
 * Checks the table that sums up attempts by level and skill, and the chart drawn from it. One
 * fixed set of sixteen attempts serves the exact CSV text, the shuffled comparison and the chart,
 * so changing an entry can change what several tests expect. Attempts and results are parallel
 * vectors matched by index, and the list of skills sets the order of rows within a level. The
 * chart test reads single pixels back at positions the chart itself computes.
 */
#include "app/BalanceTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/BalanceChart.h"

namespace {

using End = app::BalanceResult::End;

app::BalanceResult Result(End end, double seconds, int kills, std::string killer = {}) {
  app::BalanceResult result;
  result.end = end;
  result.seconds = seconds;
  result.frames = static_cast<std::int64_t>(seconds * 60);
  result.kills = kills;
  result.killer = std::move(killer);
  return result;
}

// Two levels, two skills, four seeds: every way an attempt can end, and two kinds of killer.
struct Report {
  std::vector<app::BalanceAttempt> attempts;
  std::vector<app::BalanceResult> results;
  std::vector<std::string> skills = {"novice", "expert"};

  Report() {
    auto add = [this](std::int64_t index, const char* skill, app::BalanceResult result) {
      // The seed is the number of attempts added so far, 0 to 15, so no two attempts are equal.
      // Levels are counted from 0 here and from 1 in the table.
      attempts.push_back({index, static_cast<std::uint64_t>(attempts.size()), skill});
      results.push_back(std::move(result));
    };
    add(0, "novice", Result(End::Won, 20.0, 5));
    add(0, "novice", Result(End::Killed, 10.0, 2, "Enemy"));
    // The comma in the name forces the CSV to quote this killer's column title.
    add(0, "novice", Result(End::Killed, 12.0, 3, "Big, slow"));
    add(0, "novice", Result(End::Crashed, 0.0, 0));
    add(0, "expert", Result(End::Won, 18.0, 5));
    add(0, "expert", Result(End::Won, 16.0, 5));
    add(0, "expert", Result(End::FrameLimit, 600.0, 4));
    add(0, "expert", Result(End::TimedOut, 0.0, 0));
    for (int i = 0; i < 4; ++i) add(4, "novice", Result(End::Killed, 3.0, 0, "Enemy"));
    for (int i = 0; i < 4; ++i) add(4, "expert", Result(End::Won, 30.0, 9));
  }
};

TEST(BalanceTable, OneRowPerLevelAndSkillWithEveryEndCounted) {
  const Report report;
  const app::BalanceTable table(report.attempts, report.results, report.skills);
  // Crashed and timed-out attempts count towards the win rate but not the means. Level 1 novice
  // wins 1 of 4, 25.0 %, while its mean time is (20 + 10 + 12) / 3 = 14.00. An attempt stopped by
  // the frame limit does enter the means: (18 + 16 + 600) / 3 = 211.33 for expert.
  EXPECT_EQ(table.Csv(),
            "level,skill,attempts,wins,win rate (%),mean level time (s),mean kills,"
            "\"killed by Big, slow\",killed by Enemy,frame limit,crashed,timed out\n"
            "1,novice,4,1,25.0,14.00,3.33,1,1,0,1,0\n"
            "1,expert,4,2,50.0,211.33,4.67,0,0,1,0,1\n"
            "5,novice,4,0,0.0,3.00,0.00,0,4,0,0,0\n"
            "5,expert,4,4,100.0,30.00,9.00,0,0,0,0,0\n");
  EXPECT_EQ(table.Crashed(), 1);
  EXPECT_EQ(table.TimedOut(), 1);
}

TEST(BalanceTable, TheSameResultsInAnyOrderGiveTheSameBytes) {
  const Report report;
  const std::string expected =
      app::BalanceTable(report.attempts, report.results, report.skills).Csv();
  // Indices are shuffled rather than the vectors, so that an attempt and its result move together.
  std::vector<std::size_t> order(report.attempts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937 shuffle(7);
  for (int round = 0; round < 3; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle);
    std::vector<app::BalanceAttempt> attempts;
    std::vector<app::BalanceResult> results;
    for (std::size_t i : order) {
      attempts.push_back(report.attempts[i]);
      results.push_back(report.results[i]);
    }
    EXPECT_EQ(app::BalanceTable(attempts, results, report.skills).Csv(), expected);
  }
}

TEST(BalanceTable, ARowWithNothingPlayedHasNoMeans) {
  const std::vector<app::BalanceAttempt> attempts = {{2, 1, "casual"}};
  const std::vector<app::BalanceResult> results = {Result(End::Crashed, 0.0, 0)};
  const std::string csv = app::BalanceTable(attempts, results, {"casual"}).Csv();
  // With the one attempt crashed, both means are left empty instead of showing 0. Nobody was
  // killed, so there are no killer columns, and the last three numbers are frame limit, crashed
  // and timed out.
  EXPECT_EQ(csv.substr(csv.find('\n') + 1), "3,casual,1,0,0.0,,,0,1,0\n");
}

// The chart puts each skill's points at its win rate over its level: the last skill's line,
// drawn over the others, shows at 100 % on level 5 and between 0 and 50 % on level 1.
TEST(BalanceChart, DrawsEachPointAtItsLevelAndWinRate) {
  const Report report;
  const app::BalanceTable table(report.attempts, report.results, report.skills);
  const app::BalanceChart chart(table, report.skills, 1, 5, 4);
  const app::ChartCanvas canvas = chart.Draw();
  ASSERT_EQ(canvas.Width(), app::BalanceChart::kWidth);
  ASSERT_EQ(canvas.Height(), app::BalanceChart::kHeight);
  const auto novice = app::BalanceChart::ColourOf("novice");
  const auto expert = app::BalanceChart::ColourOf("expert");
  ASSERT_NE(novice, expert);
  auto at = [&](std::int64_t level, double rate) {
    return canvas.At(static_cast<int>(chart.X(level)), static_cast<int>(chart.Y(rate)));
  };
  // Novice won 1 of 4 on level 1 and expert 2 of 4, hence 0.25 and 0.5; on level 5 they won none
  // and all.
  EXPECT_EQ(at(1, 0.25), novice);
  EXPECT_EQ(at(1, 0.5), expert);
  EXPECT_EQ(at(5, 0.0), novice);
  EXPECT_EQ(at(5, 1.0), expert);
  // Nothing is drawn where no skill has a point.
  EXPECT_NE(at(5, 0.5), novice);
  EXPECT_NE(at(5, 0.5), expert);
  EXPECT_LT(chart.X(1), chart.X(5));
  // Y grows downwards on the canvas, so a higher win rate has the smaller Y.
  EXPECT_GT(chart.Y(0.0), chart.Y(1.0));
}

}  // namespace
