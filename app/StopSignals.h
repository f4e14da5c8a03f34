#pragma once

namespace app {

/// SIGINT and SIGTERM ask a headless run to stop at the end of its frame, so that it can save
/// and print what it played, instead of ending the process on the spot. While a StopSignals
/// lives the first such signal is only noted (Requested()); a second one ends the process as
/// it would have without. Main thread only; one at a time.
class StopSignals {
 public:
  StopSignals();
  /// Puts the previous handlers back and forgets the signal.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// Whether a stop signal came since the StopSignals was made.
  static bool Requested();
  /// The signal that came (SIGINT or SIGTERM), 0 when none.
  static int Signal();
  /// "SIGINT" or "SIGTERM".
  static const char* Name(int signal);
};

}  // namespace app
