#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace app {

/// The balance report's progress bar: one line on a terminal, drawn again in place as attempts
/// finish, with the time gone and an estimate of the time left. Draws nothing where the
/// stream is no terminal (a log, a pipe).
class BalanceProgress {
 public:
  /// Draws on `stream` when it is a terminal.
  BalanceProgress(std::FILE* stream, std::size_t total);
  /// Clears the line it drew.
  ~BalanceProgress();
  BalanceProgress(const BalanceProgress&) = delete;
  BalanceProgress& operator=(const BalanceProgress&) = delete;

  /// `done` attempts of the total have finished; drawn a few times a second at most.
  void Update(std::size_t done);

  /// The line for `done` of `total` attempts after `seconds`:
  /// "balance [#########...........]  412/900 attempts  1:02, about 1:13 left".
  static std::string Line(std::size_t done, std::size_t total, double seconds);

 private:
  std::FILE* stream_;
  std::size_t total_;
  bool terminal_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace app
