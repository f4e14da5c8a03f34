#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/BalanceAttempt.h"

namespace app {

/// Plays balance attempts in worker processes, several at once. Each worker is a process of
/// its own (the engine keeps process-wide state), started without a shell from an argument
/// vector, in a process group of its own (a Ctrl-C on the terminal reaches the report, which
/// ends the workers itself). It reads requests on its standard input and answers on
/// kBalanceReplyFd, one attempt at a time. A worker that dies, answers nonsense or gives no
/// answer in time is ended, its attempt is recorded as crashed or timed out, and a new worker
/// takes the remaining attempts.
class BalancePool {
 public:
  struct Settings {
    /// The worker's executable.
    std::string program;
    /// Its arguments, its own name first.
    std::vector<std::string> arguments;
    /// Workers at once, 1 or more.
    int jobs = 1;
    /// Wall-clock seconds an attempt may take.
    double timeoutSeconds = 120.0;
    /// The file the workers' own output and log go to, appended; empty: nowhere.
    std::filesystem::path log;
  };

  /// How a run of attempts went.
  enum class Outcome {
    Done,     ///< every attempt has a result (some may have crashed or timed out)
    Stopped,  ///< a stop signal came (StopSignals)
    Failed,   ///< no worker could be started (Error() says why)
  };

  explicit BalancePool(Settings settings);
  /// Ends any worker left.
  ~BalancePool();
  BalancePool(const BalancePool&) = delete;
  BalancePool& operator=(const BalancePool&) = delete;

  /// Plays `attempts`; their results go to `results`, in the same order. `progress` is called
  /// with the number of attempts done after each one, and a few times a second besides.
  Outcome Play(const std::vector<BalanceAttempt>& attempts, std::vector<BalanceResult>& results,
               const std::function<void(std::size_t done)>& progress);
  /// Why Play failed.
  const std::string& Error() const { return error_; }

 private:
  struct Worker;

  bool Start(Worker& worker);
  // Ends `worker` (at once with `kill`) and says how it ended ("SIGSEGV", "exit code 2").
  std::string End(Worker& worker, bool kill);
  enum class Reading { Fine, Gone, Nonsense };
  // Reads what `worker` wrote and records the answers in it.
  Reading Read(Worker& worker, const std::vector<BalanceAttempt>& attempts,
               std::vector<BalanceResult>& results, std::size_t& done);

  Settings settings_;
  std::vector<Worker> workers_;
  int log_ = -1;
  std::string error_;
};

}  // namespace app
