#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/BalanceTable.h"
#include "app/ChartCanvas.h"

namespace app {

/// The balance report's picture: the win rate per level, one line per skill, on axes with
/// ticks (levels across, 0 to 100 % up), a title and a legend that gives each skill's mean
/// win rate. Lines that lie on each other stay apart by their widths: the first skill's is
/// the widest, the last's the narrowest, drawn over it.
class BalanceChart {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  /// The chart of `table` over the levels `firstLevel` to `lastLevel` (1-based), one line per
  /// skill of `skills` (in that order), each point of `seeds` attempts.
  BalanceChart(const BalanceTable& table, std::vector<std::string> skills, std::int64_t firstLevel,
               std::int64_t lastLevel, int seeds);

  /// The picture.
  ChartCanvas Draw() const;

  /// Where the point of `level` at `winRate` (0 to 1) lies in the picture, pixels.
  float X(std::int64_t level) const;
  float Y(double winRate) const;
  /// The colour of a skill's line.
  static ChartCanvas::Colour ColourOf(std::string_view skill);

 private:
  void DrawAxes(ChartCanvas& canvas) const;
  void DrawLines(ChartCanvas& canvas) const;
  void DrawLegend(ChartCanvas& canvas) const;
  float Thickness(std::size_t skill) const;

  const BalanceTable& table_;
  std::vector<std::string> skills_;
  std::int64_t first_;
  std::int64_t last_;
  int seeds_;
};

}  // namespace app
