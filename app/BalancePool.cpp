/*
 * Plays attempts in child processes from a single thread, over one pair of pipes per worker. Play
 * gives each idle slot the next attempt, starting a process where the slot has none, then polls
 * the busy ones; Read checks an answer against the attempt its worker holds and stores it under
 * that index. Two fields carry a slot's state: `pid` above 0 means a process that still has to be
 * reaped, and a set `attempt` means an answer is due. A failed worker is ended and its slot filled
 * again when there is more to play. After the last attempt the workers may finish by themselves;
 * on other ways out the destructor kills them.
 */
#include "app/BalancePool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "app/BalanceWorker.h"
#include "app/StopSignals.h"

// Passed to posix_spawn, so a worker gets the report's environment.
extern char** environ;

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait wakes to look for a stop signal and to let the progress move on.
constexpr int kWakeMilliseconds = 200;
// How long a worker told to finish gets to go on its own.
constexpr auto kFinishTime = std::chrono::seconds(5);

// Takes the number as an argument because posix_spawn returns its error instead of setting errno.
std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// Resets the descriptor so that closing twice does nothing. The kernel reuses numbers, so a second
// close could hit a file opened since.
void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A write may take just part of the text, so the rest is sent until none is left; a signal in
// between is retried. With SIGPIPE ignored, a dead worker shows up as false here.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// "SIGSEGV", "exit code 2": how a process with wait status `status` ended.
std::string Ending(int status) {
  if (WIFSIGNALED(status)) {
    // The abbreviation comes without its prefix ("SEGV") and is null for a number that has no
    // name.
    const char* name = sigabbrev_np(WTERMSIG(status));
    return name ? fmt::format("SIG{}", name) : fmt::format("signal {}", WTERMSIG(status));
  }
  if (WIFEXITED(status)) return fmt::format("exit code {}", WEXITSTATUS(status));
  return "ended";
}

// Writing to a worker that has just died must not end the report: the write fails instead.
class IgnoredBrokenPipes {
 public:
  IgnoredBrokenPipes() {
    // The setting holds for the whole process, so the previous one is kept and put back when Play
    // returns.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoredBrokenPipes() { sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoredBrokenPipes(const IgnoredBrokenPipes&) = delete;
  IgnoredBrokenPipes& operator=(const IgnoredBrokenPipes&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace

// One slot of the pool; the processes in it may change while the slot stays.
struct BalancePool::Worker {
  pid_t pid = -1;
  int requests = -1;  // its standard input
  int replies = -1;   // its kBalanceReplyFd
  // What was read after the last newline: an answer can arrive in several pieces.
  std::string pending;
  std::optional<std::size_t> attempt;  // the one it plays
  // Means something only while `attempt` is set.
  Clock::time_point deadline;
};

BalancePool::BalancePool(Settings settings) : settings_(std::move(settings)) {
  // At least one slot, or Play would wait without end for attempts nobody takes.
  workers_.resize(static_cast<std::size_t>(std::max(1, settings_.jobs)));
}

BalancePool::~BalancePool() {
  for (Worker& worker : workers_)
    if (worker.pid > 0) End(worker, true);
  Close(log_);
}

bool BalancePool::Start(Worker& worker) {
  // `in` carries requests to the worker and `out` its answers; index 0 is the reading end, 1 the
  // writing end.
  int in[2], out[2];
  // Close-on-exec keeps these ends out of other children. A worker holding a copy of another's
  // request pipe would keep that one from seeing the end of its input.
  if (::pipe2(in, O_CLOEXEC) != 0) {
    error_ = "no pipe for a worker: " + ErrnoText(errno);
    return false;
  }
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error_ = "no pipe for a worker: " + ErrnoText(errno);
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies dup2 makes are not close-on-exec, so they stay open in the worker under the numbers
  // it expects.
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], kBalanceReplyFd);
  if (log_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, log_, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, log_, STDERR_FILENO);
  } else {
    // Opened on /dev/null rather than left closed, so that the worker's output still has a valid
    // descriptor to go to.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // Nothing else of the report's: no other worker's pipes, no file it happens to hold open.
  posix_spawn_file_actions_addclosefrom_np(&actions, kBalanceReplyFd + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The signal mask and ignored signals survive an exec. The worker therefore starts with nothing
  // blocked, and with the default action for SIGPIPE, which Play ignores in this process.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGTERM}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  // posix_spawn heeds the group, mask and defaults set above only when their flags are given.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The pointers lead into settings_.arguments, which stays unchanged during the call; the null
  // marks the end of the list.
  std::vector<char*> argv;
  for (std::string& argument : settings_.arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, settings_.program.c_str(), &actions, &attributes, argv.data(), environ);
  // Once the worker runs, its own ends are closed on this side too. If out[1] stayed open here, a
  // read would not report end of file when the worker dies.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    error_ = fmt::format("cannot start {}: {}", settings_.program, ErrnoText(spawned));
    ::close(in[1]);
    ::close(out[0]);
    return false;
  }
  worker.pid = pid;
  worker.requests = in[1];
  worker.replies = out[0];
  // Half an answer left by the slot's previous process would otherwise run into the first line of
  // the new one.
  worker.pending.clear();
  return true;
}

std::string BalancePool::End(Worker& worker, bool kill) {
  // Closing its input is how a worker learns that no more requests come.
  Close(worker.requests);
  Close(worker.replies);
  int status = 0;
  if (!kill) {
    // Its input has ended: it finishes on its own, or is ended after a while.
    const auto until = Clock::now() + kFinishTime;
    // With WNOHANG, 0 means it is still running; the loop looks again every 10 ms until
    // kFinishTime has passed.
    while (::waitpid(worker.pid, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!kill) {
      worker.pid = -1;
      return Ending(status);
    }
  }
  ::kill(worker.pid, SIGKILL);
  // Reaps the process, so that no zombie stays. One that had already crashed keeps its own status
  // despite the kill, so the text says "SIGSEGV" rather than "SIGKILL".
  while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  worker.pid = -1;
  return Ending(status);
}

BalancePool::Reading BalancePool::Read(Worker& worker, const std::vector<BalanceAttempt>& attempts,
                                       std::vector<BalanceResult>& results, std::size_t& done) {
  char chunk[4096];
  const ssize_t count = ::read(worker.replies, chunk, sizeof chunk);
  // Nothing was read; the next poll reports the descriptor again.
  if (count < 0 && errno == EINTR) return Reading::Fine;
  // 0 is the end of file: the worker's end of the pipe is closed.
  if (count <= 0) return Reading::Gone;
  worker.pending.append(chunk, static_cast<std::size_t>(count));
  std::size_t end;
  // One read can hold several lines or part of one; the part stays in `pending` for the next call.
  while ((end = worker.pending.find('\n')) != std::string::npos) {
    const std::string line = worker.pending.substr(0, end);
    worker.pending.erase(0, end + 1);
    BalanceAttempt attempt;
    BalanceResult result;
    // Only the answer to the attempt it was given.
    if (!worker.attempt || !ParseBalanceReply(line, attempt, result) ||
        !(attempt == attempts[*worker.attempt]))
      return Reading::Nonsense;
    results[*worker.attempt] = std::move(result);
    // Makes the worker idle. A further line in the same read then meets an empty `attempt` and
    // returns Nonsense, while the answer just stored stays.
    worker.attempt.reset();
    ++done;
  }
  return Reading::Fine;
}

BalancePool::Outcome BalancePool::Play(const std::vector<BalanceAttempt>& attempts,
                                       std::vector<BalanceResult>& results,
                                       const std::function<void(std::size_t done)>& progress) {
  const IgnoredBrokenPipes ignored;
  if (!settings_.log.empty() && log_ < 0) {
    // Opened once and shared by the workers; O_APPEND puts each write at the file's current end,
    // so they do not overwrite one another.
    log_ = ::open(settings_.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log_ < 0) {
      error_ = fmt::format("cannot write {}: {}", settings_.log.string(), ErrnoText(errno));
      return Outcome::Failed;
    }
  }
  results.assign(attempts.size(), BalanceResult{});
  const auto timeout = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(settings_.timeoutSeconds));
  std::size_t next = 0;
  std::size_t done = 0;
  // The attempt `worker` plays fails, and the worker is ended.
  auto fail = [&](Worker& worker, BalanceResult::End end, std::string detail) {
    BalanceResult& result = results[*worker.attempt];
    // Expects a worker that holds an attempt. With the attempt cleared and the process ended, the
    // slot counts as empty and can be started again.
    worker.attempt.reset();
    result = BalanceResult{};
    result.end = end;
    const std::string ending = End(worker, true);
    // Without a detail of its own, the failure is described by how the process ended, such as
    // "SIGSEGV".
    result.detail = detail.empty() ? ending : detail;
    ++done;
  };
  std::vector<pollfd> polled;
  std::vector<Worker*> polledWorkers;
  // `done` counts failures as well as answers, so the loop ends once each attempt has a result of
  // either kind.
  while (done < attempts.size()) {
    if (StopSignals::Requested()) return Outcome::Stopped;
    for (Worker& worker : workers_) {
      if (worker.attempt || next >= attempts.size()) continue;
      // Processes start when there is an attempt for them, not in advance.
      if (worker.pid < 0 && !Start(worker)) return Outcome::Failed;
      const std::string request = BalanceRequestLine(attempts[next]);
      worker.attempt = next++;
      // Runs from before the request is sent, so a new worker's loading time counts towards its
      // first attempt.
      worker.deadline = Clock::now() + timeout;
      if (WriteAll(worker.requests, request)) continue;
      // It died after its last answer: a new worker takes the attempt.
      End(worker, true);
      if (!Start(worker)) return Outcome::Failed;
      // A second failed write is recorded as a crash, so an attempt cannot cause restarts without
      // end.
      if (!WriteAll(worker.requests, request)) fail(worker, BalanceResult::End::Crashed, {});
    }
    // Built anew each round, since a restarted worker has other descriptors. polled[i] belongs to
    // polledWorkers[i]; the pointers hold because workers_ keeps its size after construction.
    polled.clear();
    polledWorkers.clear();
    auto wake = Clock::now() + std::chrono::milliseconds(kWakeMilliseconds);
    for (Worker& worker : workers_) {
      if (!worker.attempt) continue;
      polled.push_back({worker.replies, POLLIN, 0});
      polledWorkers.push_back(&worker);
      // A deadline 50 ms away shortens the 200 ms wait to 50.
      wake = std::min(wake, worker.deadline);
    }
    // Rounded up: 0.4 ms left becomes 1, where rounding down to 0 would make the loop spin until
    // the deadline.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
    // A deadline already past gives a negative wait, which poll would take as no time limit; hence
    // the 0.
    const int ready =
        ::poll(polled.data(), polled.size(), static_cast<int>(std::max<long>(0, wait)));
    // An interrupted wait is no failure: the next round looks for the stop signal.
    if (ready < 0 && errno != EINTR) {
      error_ = "cannot wait for the workers: " + ErrnoText(errno);
      return Outcome::Failed;
    }
    for (std::size_t i = 0; ready > 0 && i < polled.size(); ++i) {
      // A hang-up sets revents without being asked for, so a dead worker gets to Read as well.
      if (polled[i].revents == 0) continue;
      Worker& worker = *polledWorkers[i];
      const Reading reading = Read(worker, attempts, results, done);
      if (reading == Reading::Fine) continue;
      // Something more after its answer: the worker goes, its answer stands.
      if (!worker.attempt)
        End(worker, true);
      else if (reading == Reading::Gone)
        fail(worker, BalanceResult::End::Crashed, {});
      else
        fail(worker, BalanceResult::End::Crashed, "an answer that is none");
    }
    // Checked after the reading, so an answer that has just come in counts even when its deadline
    // has passed.
    const auto now = Clock::now();
    for (Worker& worker : workers_)
      if (worker.attempt && now >= worker.deadline)
        fail(worker, BalanceResult::End::TimedOut,
             fmt::format("no answer in {} s", settings_.timeoutSeconds));
    if (progress) progress(done);
  }
  // Every worker is told there is no more and finishes on its own.
  for (Worker& worker : workers_)
    if (worker.pid > 0) End(worker, false);
  return Outcome::Done;
}

}  // namespace app
