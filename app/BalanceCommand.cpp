/*
 * Turns the command's options into a played report and an exit code. RunBalance tries the folder
 * and validates the content first, so that neither can fail after a long run of attempts. It keeps
 * two orders: the attempts in report order, and a copy sorted for play that goes to BalancePool;
 * the results come back through the same index list. The table and the chart are then built from
 * the report-order lists, and both files are written under a temporary name and renamed. A stop or
 * a failure of the pool returns before that, so an earlier report stays as it was.
 */
#include "app/BalanceCommand.h"

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "app/BalanceChart.h"
#include "app/BalancePool.h"
#include "app/BalanceProgress.h"
#include "app/BalanceTable.h"
#include "app/GameSession.h"
#include "app/StopSignals.h"
#include "engine/assets/Validate.h"
#include "engine/core/Log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Gives `code` back so that a caller can print the reason and leave in one statement.
int Fail(int code, const std::string& message) {
  fmt::print(stderr, "puffball: {}\n", message);
  return code;
}

// The report's folder, made when missing; false with the reason when nothing can be written
// there.
bool PrepareFolder(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A folder that already exists sets no error, so `ec` stands for a real failure.
  if (ec) {
    error = fmt::format("--out: cannot make the folder '{}': {}", folder.string(), ec.message());
    return false;
  }
  // Creating a file is the test, since permission bits do not show a read-only mount, for example.
  // mkstemp replaces the X's in place, so `probe` afterwards holds the name to remove.
  std::string probe = (folder / ".balance-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    error = fmt::format("--out: cannot write in '{}': {}", folder.string(),
                        std::generic_category().message(errno));
    return false;
  }
  ::close(fd);
  fs::remove(probe, ec);
  return true;
}

// Writes `file` whole or not at all: a new file beside it, renamed over it.
bool WriteFile(const fs::path& file, const std::string& bytes, std::string& error) {
  const fs::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes what is still buffered and sets the stream's fail state when that fails, so
    // the test below also catches a disk that fills up at the end. Left to the destructor, that
    // error would be lost.
    out.close();
    if (!out) {
      error = fmt::format("cannot write {}", part.string());
      return false;
    }
  }
  std::error_code ec;
  // The part file lies in the same folder, so the rename stays within one file system and replaces
  // an old report in one step.
  fs::rename(part, file, ec);
  if (ec) error = fmt::format("cannot write {}: {}", file.string(), ec.message());
  return !ec;
}

// The same steps as WriteFile, except that the canvas writes the part file itself.
bool WriteChart(const fs::path& file, const ChartCanvas& chart, std::string& error) {
  const fs::path part = file.string() + ".part";
  if (!chart.WritePng(part, error)) return false;
  std::error_code ec;
  fs::rename(part, file, ec);
  if (ec) error = fmt::format("cannot write {}: {}", file.string(), ec.message());
  return !ec;
}

// The worker's command line: the same content, frame limit and console as the report's.
BalancePool::Settings WorkerSettings(const LaunchOptions& options, const fs::path& log, int jobs) {
  BalancePool::Settings settings;
  // On Linux /proc/self/exe leads to the running executable, whatever the current folder or the
  // name it was started by.
  settings.program =
      options.balance.workerProgram.empty() ? "/proc/self/exe" : options.balance.workerProgram;
  // The first entry is the worker's argv[0], not an argument it acts on. The assets path is made
  // absolute so that it does not depend on a current folder.
  settings.arguments = {"puffball", "balance-worker", "--assets",
                        fs::absolute(GameSession::AssetsRoot(options)).string()};
  // A frame limit or log level that was not given is left out rather than passed as a made-up
  // value.
  if (options.frames > 0) {
    settings.arguments.push_back("--frames");
    settings.arguments.push_back(std::to_string(options.frames));
  }
  if (options.logLevel) {
    settings.arguments.push_back("--log-level");
    settings.arguments.push_back(engine::LogLevelName(*options.logLevel));
  }
  settings.jobs = jobs;
  settings.timeoutSeconds = options.balance.timeoutSeconds;
  settings.log = log;
  return settings;
}

// "novice 83.3 %, casual 95.0 %": each skill's win rate over the whole report.
std::string WinRates(const BalanceTable& table, const std::vector<std::string>& skills) {
  std::string text;
  for (const std::string& skill : skills) {
    // Summed over the levels before dividing, so each attempt weighs the same: 9 of 10 on one
    // level and 6 of 10 on another give 15 of 20, "75.0 %".
    int wins = 0, attempts = 0;
    for (const BalanceRow& row : table.Rows())
      if (row.skill == skill) {
        wins += row.wins;
        attempts += row.attempts;
      }
    // A skill without attempts shows 0.0 instead of dividing by zero.
    text += fmt::format("{}{} {:.1f} %", text.empty() ? "" : ", ", skill,
                        attempts ? 100.0 * wins / attempts : 0.0);
  }
  return text;
}

}  // namespace

// Levels are 1-based in the options and 0-based in an attempt: levels 3 to 4 with two skills and
// two seeds give 8 attempts, the first four with levelIndex 2. A last level below the first gives
// an empty list.
std::vector<BalanceAttempt> BalanceAttempts(const BalanceOptions& options) {
  std::vector<BalanceAttempt> attempts;
  for (std::int64_t level = options.firstLevel; level <= options.lastLevel; ++level)
    for (const std::string& skill : options.skills)
      for (int seed = 1; seed <= options.seeds; ++seed)
        attempts.push_back({level - 1, static_cast<std::uint64_t>(seed), skill});
  return attempts;
}

std::vector<std::size_t> BalancePlayOrder(const std::vector<BalanceAttempt>& attempts) {
  std::vector<std::size_t> order(attempts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not attempts, so that the caller can map results back. With level indices 0, 0,
  // 1, 1 the order is 2, 3, 0, 1; the stable sort keeps 2 before 3.
  std::stable_sort(order.begin(), order.end(), [&attempts](std::size_t a, std::size_t b) {
    return attempts[a].levelIndex > attempts[b].levelIndex;
  });
  return order;
}

int BalanceJobs(const BalanceOptions& options, std::size_t attempts) {
  int jobs = options.jobs;
  if (jobs <= 0) {
#ifdef __EMSCRIPTEN__
    jobs = 1;  // the browser has one core for the page and no processes to start
#else
    // The affinity mask counts the cores this process may use, which can be fewer than the machine
    // has. The fallback may return 0 when the number is unknown; the max below lifts that to 1.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    jobs = ::sched_getaffinity(0, sizeof cores, &cores) == 0
               ? CPU_COUNT(&cores)
               : static_cast<int>(std::thread::hardware_concurrency());
#endif
  }
  // 8 jobs for 3 attempts become 3, and no attempts still give 1 worker. The inner max keeps the
  // upper bound at 1 or more, as std::clamp needs bounds in order.
  return static_cast<int>(
      std::clamp<std::size_t>(attempts, 1, static_cast<std::size_t>(std::max(1, jobs))));
}

int RunBalance(const LaunchOptions& options) {
  const BalanceOptions& balance = options.balance;
  const fs::path folder = balance.out.empty() ? fs::path(".") : fs::path(balance.out);
  std::string error;
  if (!PrepareFolder(folder, error)) return Fail(2, error);
  // The content is checked once here; the workers load it as it is.
  const fs::path root = GameSession::AssetsRoot(options);
  if (const auto problems = engine::ValidateAssets(root); !problems.empty()) {
    std::fputs(engine::FormatProblems(problems).c_str(), stderr);
    return Fail(2, fmt::format("{} problem{} in {}", problems.size(),
                               problems.size() == 1 ? "" : "s", root.string()));
  }

  const std::vector<BalanceAttempt> attempts = BalanceAttempts(balance);
  const int jobs = BalanceJobs(balance, attempts.size());
  const fs::path log = folder / "balance.log";
  std::error_code ec;
  // The pool appends to its log, so an earlier run's text has to go first. A log that does not
  // exist is no error here.
  fs::remove(log, ec);
  const auto start = std::chrono::steady_clock::now();
  const StopSignals stop;
  const std::vector<std::size_t> order = BalancePlayOrder(attempts);
  std::vector<BalanceAttempt> played;
  played.reserve(order.size());
  for (std::size_t index : order) played.push_back(attempts[index]);
  std::vector<BalanceResult> results(attempts.size());
  BalancePool::Outcome outcome;
  {
    // The block ends the pool and the progress line before the code below prints or looks at the
    // log's size: by then no worker is left to write to it, and the bar is cleared.
    BalancePool pool(WorkerSettings(options, log, jobs));
    BalanceProgress progress(stderr, attempts.size());
    std::vector<BalanceResult> playedResults;
    outcome =
        pool.Play(played, playedResults, [&progress](std::size_t done) { progress.Update(done); });
    // Copied now, since the pool that owns the text is gone after the block.
    error = pool.Error();
    // Undoes the play order: with order 2, 3, 0, 1 the first played result goes to results[2].
    // Without this the table would pair results with other attempts.
    if (outcome == BalancePool::Outcome::Done)
      for (std::size_t i = 0; i < order.size(); ++i)
        results[order[i]] = std::move(playedResults[i]);
  }
  // An empty log is removed, so a log that remains has something in it.
  if (fs::exists(log, ec) && fs::file_size(log, ec) == 0) fs::remove(log, ec);
  if (outcome == BalancePool::Outcome::Stopped) {
    fmt::print("puffball: stopped by {}, no report written\n",
               StopSignals::Name(StopSignals::Signal()));
    std::fflush(stdout);
    // SIGINT (2) gives 130 and SIGTERM (15) gives 143, as shells report it.
    return 128 + StopSignals::Signal();
  }
  if (outcome == BalancePool::Outcome::Failed) return Fail(1, error);
  // Taken before the table and the chart are made, so the time printed is that of playing.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // `attempts` and `results` run in parallel here, entry i of one belonging to entry i of the
  // other. The chart keeps a reference to the table, which therefore has to outlive it.
  const BalanceTable table(attempts, results, balance.skills);
  const BalanceChart chart(table, balance.skills, balance.firstLevel, balance.lastLevel,
                           balance.seeds);
  // When the table cannot be written the chart is not tried; when the chart fails, the new
  // balance.csv stays.
  if (!WriteFile(folder / "balance.csv", table.Csv(), error) ||
      !WriteChart(folder / "balance.png", chart.Draw(), error))
    return Fail(1, error);
  fmt::print(
      "balance: {} attempts in {:.1f} s on {} worker{}: {}; balance.csv and balance.png "
      "in {}\n",
      attempts.size(), seconds, jobs, jobs == 1 ? "" : "s", WinRates(table, balance.skills),
      fs::absolute(folder).lexically_normal().string());
  // Flushed so that the summary comes out before the message Fail may write to stderr.
  std::fflush(stdout);
  const int crashed = table.Crashed(), timedOut = table.TimedOut();
  if (crashed + timedOut == 0) return 0;
  return Fail(1, fmt::format("{} attempt{} crashed and {} timed out; they count as not won in "
                             "balance.csv (what the workers said is in balance.log)",
                             crashed, crashed == 1 ? "" : "s", timedOut));
}

}  // namespace app
