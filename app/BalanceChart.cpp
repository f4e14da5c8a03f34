/*
 * Draws the win rates of a table as a picture, with one line per skill over a range of levels, a
 * grid, and a legend of mean rates. X and Y turn a level and a rate into pixels of one fixed plot
 * box; the grid, the lines and the discs all go through them, so they stay aligned. Colour and
 * thickness are likewise shared by the lines and the legend. Draw starts a new canvas each time
 * and paints the axes first, so the data lies over the grid.
 */
#include "app/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace app {
namespace {

using Colour = ChartCanvas::Colour;

// The plot's box in the picture, pixels.
constexpr float kLeft = 100.0f;
constexpr float kRight = 1040.0f;
constexpr float kTop = 100.0f;
constexpr float kBottom = 630.0f;
// Room kept inside the box on both sides of the first and last level.
constexpr float kInset = 24.0f;
// Labels along the level axis are at least this far apart, pixels.
constexpr float kLabelSpacing = 30.0f;

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kInk{40, 44, 52};
constexpr Colour kMutedInk{110, 116, 128};
constexpr Colour kGrid{226, 229, 235};
constexpr Colour kAxis{150, 156, 168};

// Levels between two labels: 1, 2, 5, 10, 20, 50… so that labels keep kLabelSpacing apart.
std::int64_t LabelStep(std::int64_t levels, float width) {
  std::int64_t step = 1;
  // The factors run 2, 2.5, 2; halving before multiplying by 5 keeps whole numbers, as the step is
  // even there. For 100 levels over 892 pixels, steps of 1 and 2 give about 9 and 18 pixels, and 5
  // gives 45, which is enough. A single level stops at once, before the division by zero.
  for (int i = 0; levels > 1 && width * step / static_cast<float>(levels - 1) < kLabelSpacing; ++i)
    step = (i % 3 == 1) ? step / 2 * 5 : step * 2;
  return step;
}

}  // namespace

BalanceChart::BalanceChart(const BalanceTable& table, std::vector<std::string> skills,
                           std::int64_t firstLevel, std::int64_t lastLevel, int seeds)
    : table_(table),
      skills_(std::move(skills)),
      first_(firstLevel),
      last_(std::max(firstLevel, lastLevel)),
      seeds_(seeds) {}

float BalanceChart::X(std::int64_t level) const {
  // A single level sits in the middle, since the fraction below would divide by zero.
  if (last_ == first_) return (kLeft + kRight) * 0.5f;
  const float t = static_cast<float>(level - first_) / static_cast<float>(last_ - first_);
  return kLeft + kInset + t * (kRight - kLeft - 2.0f * kInset);
}

float BalanceChart::Y(double winRate) const {
  // Pixel rows grow downwards, so a higher rate gets a smaller y: 0 lands on 630, 0.5 on 365 and 1
  // on 100.
  return kBottom - static_cast<float>(std::clamp(winRate, 0.0, 1.0)) * (kBottom - kTop);
}

Colour BalanceChart::ColourOf(std::string_view skill) {
  // Apart for every kind of colour vision.
  if (skill == "novice") return {213, 94, 0};
  if (skill == "casual") return {0, 114, 178};
  if (skill == "expert") return {0, 158, 115};
  return {120, 120, 120};
}

float BalanceChart::Thickness(std::size_t skill) const {
  // Earlier skills are thicker: three skills get 7.5, 5 and 2.5 pixels. Lines are drawn in the
  // same order, so where rates coincide the thinner later line leaves the edges of the earlier one
  // showing. The index must be below the number of skills, or the unsigned subtraction wraps.
  return 2.5f + 2.5f * static_cast<float>(skills_.size() - 1 - skill);
}

void BalanceChart::DrawAxes(ChartCanvas& canvas) const {
  canvas.Text("Win rate per level", kLeft, 46.0f, 30.0f, kInk);
  const std::string seeds = seeds_ == 1 ? "seed 1" : fmt::format("seeds 1 to {}", seeds_);
  const std::string levels = first_ == last_ ? fmt::format("level {}", first_)
                                             : fmt::format("levels {} to {}", first_, last_);
  canvas.Text(fmt::format("{} attempt{} per level and skill, {}, {}", seeds_,
                          seeds_ == 1 ? "" : "s", seeds, levels),
              kLeft, 76.0f, 17.0f, kMutedInk);
  for (int percent = 0; percent <= 100; percent += 10) {
    const float y = Y(percent / 100.0);
    canvas.Rectangle(kLeft, y - 0.5f, kRight, y + 0.5f, percent == 0 ? kAxis : kGrid);
    canvas.Rectangle(kLeft - 6.0f, y - 0.5f, kLeft, y + 0.5f, kAxis);
    canvas.Text(fmt::format("{} %", percent), kLeft - 12.0f, y + 6.0f, 16.0f, kMutedInk,
                ChartCanvas::Align::Right);
  }
  canvas.Rectangle(kLeft - 0.5f, kTop, kLeft + 0.5f, kBottom, kAxis);
  const std::int64_t step = LabelStep(last_ - first_ + 1, kRight - kLeft - 2.0f * kInset);
  // With a step of 5, a range from 1 labels 1, 5, 10; a range from 4 skips 5, which is only 1 away
  // where 3 is needed, and goes on with 10.
  for (std::int64_t level = first_; level <= last_; ++level) {
    // The first level, then every multiple of the step far enough from it.
    const bool labelled = level == first_ || (level % step == 0 && level - first_ >= step / 2 + 1);
    if (!labelled) continue;
    const float x = X(level);
    canvas.Rectangle(x - 0.5f, kBottom, x + 0.5f, kBottom + 6.0f, kAxis);
    canvas.Rectangle(x - 0.5f, kTop, x + 0.5f, kBottom, kGrid);
    canvas.Text(fmt::format("{}", level), x, kBottom + 26.0f, 16.0f, kMutedInk,
                ChartCanvas::Align::Centre);
  }
  canvas.Text("level", (kLeft + kRight) * 0.5f, kBottom + 58.0f, 18.0f, kInk,
              ChartCanvas::Align::Centre);
}

void BalanceChart::DrawLines(ChartCanvas& canvas) const {
  for (std::size_t s = 0; s < skills_.size(); ++s) {
    const Colour colour = ColourOf(skills_[s]);
    const float thickness = Thickness(s);
    const BalanceRow* previous = nullptr;
    for (std::int64_t level = first_; level <= last_; ++level) {
      const BalanceRow* row = table_.Find(level, skills_[s]);
      if (row && previous)
        canvas.Line(X(previous->level), Y(previous->WinRate()), X(level), Y(row->WinRate()),
                    thickness, colour);
      // A level without a row resets this to null, so the line breaks there: rows for 3 and 5 but
      // none for 4 are not joined.
      previous = row;
    }
    // Discs come after all the segments of their skill so that they lie on top, and a level with
    // no neighbours still shows as a point.
    for (std::int64_t level = first_; level <= last_; ++level)
      if (const BalanceRow* row = table_.Find(level, skills_[s]))
        canvas.Disc(X(level), Y(row->WinRate()), thickness * 0.5f + 2.5f, colour);
  }
}

void BalanceChart::DrawLegend(ChartCanvas& canvas) const {
  const float x = kRight + 36.0f;
  canvas.Text("skill (mean)", x, kTop + 4.0f, 16.0f, kMutedInk);
  for (std::size_t s = 0; s < skills_.size(); ++s) {
    const float y = kTop + 36.0f + 32.0f * static_cast<float>(s);
    const Colour colour = ColourOf(skills_[s]);
    canvas.Line(x, y - 6.0f, x + 34.0f, y - 6.0f, Thickness(s), colour);
    canvas.Disc(x + 17.0f, y - 6.0f, Thickness(s) * 0.5f + 2.5f, colour);
    double sum = 0.0;
    int rows = 0;
    // The mean gives each row of the skill the same weight: rows at 100 % and 50 % show 75 %. A
    // skill with no rows gets a dash instead of a division by zero.
    for (const BalanceRow& row : table_.Rows())
      if (row.skill == skills_[s]) {
        sum += row.WinRate();
        ++rows;
      }
    const std::string mean = rows ? fmt::format("{:.0f} %", 100.0 * sum / rows) : "-";
    canvas.Text(fmt::format("{}  {}", skills_[s], mean), x + 46.0f, y, 18.0f, kInk);
  }
}

ChartCanvas BalanceChart::Draw() const {
  ChartCanvas canvas(kWidth, kHeight, kBackground);
  DrawAxes(canvas);
  DrawLines(canvas);
  DrawLegend(canvas);
  return canvas;
}

}  // namespace app
