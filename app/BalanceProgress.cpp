/*
 * Keeps one line of a terminal up to date by returning to its start and writing over it. Update
 * decides whether to draw, Line composes the text without touching the stream, and the destructor
 * wipes the line if one was drawn.
 */
#include "app/BalanceProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace app {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedraw = std::chrono::milliseconds(100);

// "1:02", "1:02:03".
std::string Clock(double seconds) {
  // Rounded to whole seconds before splitting, so 61.6 gives "1:02".
  const auto whole = static_cast<long long>(std::max(0.0, std::round(seconds)));
  if (whole >= 3600)
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace

BalanceProgress::BalanceProgress(std::FILE* stream, std::size_t total)
    : stream_(stream),
      total_(total),
      terminal_(stream && ::isatty(::fileno(stream))),
      start_(std::chrono::steady_clock::now()) {}

BalanceProgress::~BalanceProgress() {
  if (!drawn_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
}

std::string BalanceProgress::Line(std::size_t done, std::size_t total, double seconds) {
  // Capped at 1, so the count of dots below cannot go negative; a total of 0 shows a full bar.
  const double part = total ? static_cast<double>(std::min(done, total)) / total : 1.0;
  const int filled = static_cast<int>(part * kBarWidth);
  std::string line = "balance [" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') +
                     "]  " + fmt::format("{}/{} attempts  {}", done, total, Clock(seconds));
  // Assumes the rest goes at the pace so far: 412 of 900 after 62 s leaves 62 * 488 / 412, about
  // 73 s, "1:13".
  if (done > 0 && done < total)
    line += ", about " + Clock(seconds * static_cast<double>(total - done) / done) + " left";
  return line;
}

void BalanceProgress::Update(std::size_t done) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first and the final state skip the limit, so a full bar is drawn.
  if (drawn_ && done < total_ && now - lastDrawn_ < kRedraw) return;
  lastDrawn_ = now;
  drawn_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fputs(("\r" + Line(done, total_, seconds) + "\033[K").c_str(), stream_);
  std::fflush(stream_);
}

}  // namespace app
