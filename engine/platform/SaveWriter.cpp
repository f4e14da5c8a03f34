#include "engine/platform/SaveWriter.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/SavingTime.h"

namespace engine {
namespace {

// Bumped in the child of every fork: only the thread that forked lives on there.
std::atomic<unsigned> forks{0};

void CountFork() {
  forks.fetch_add(1, std::memory_order_relaxed);
}

// The priority phones give background work: the writer never takes a core from the frame,
// and it still gets the little processor time a write needs.
constexpr int kWriterNice = 10;

// After a write the thread keeps looking at its queue this often, for this long, before it
// sleeps until woken: waking a sleeping thread costs the waker a system call and often an
// interrupt to another processor (tens of microseconds, hundreds on a busy machine), which a
// save during play then never pays: measured in play, a plain wait on the condition variable
// doubled the main thread's p95 saving time per saving frame. A save waits at most one look to
// be begun.
constexpr auto kLookEvery = std::chrono::milliseconds(15);
constexpr auto kLookFor = std::chrono::seconds(30);

}  // namespace

SaveWriter& SaveWriter::Shared() {
  struct Holder {
    std::unique_ptr<SaveWriter> writer;
    unsigned forksSeen = 0;
    ~Holder() {
      // Inherited from the parent: its thread is not in this process. Left alone.
      if (forksSeen != forks.load(std::memory_order_relaxed)) (void)writer.release();
    }
  };
  static Holder holder;
  static const bool watchingForks = ::pthread_atfork(nullptr, nullptr, &CountFork) == 0;
  (void)watchingForks;
  const unsigned now = forks.load(std::memory_order_relaxed);
  if (!holder.writer || holder.forksSeen != now) {
    // A writer made before a fork has no thread here, and its lock may have been held when
    // the process was copied: never touched again.
    if (holder.writer) (void)holder.writer.release();
    holder.writer = std::make_unique<SaveWriter>();
    holder.forksSeen = now;
  }
  return *holder.writer;
}

SaveWriter::~SaveWriter() {
  {
    const std::lock_guard lock(mutex_);
    HandOver();
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::Enqueue(std::deque<Job>& jobs, Job job) {
  const auto waiting = std::find_if(jobs.begin(), jobs.end(),
                                    [&job](const Job& other) { return other.file == job.file; });
  if (waiting == jobs.end()) {
    jobs.push_back(std::move(job));
    return;
  }
  waiting->superseded.insert(waiting->superseded.end(), job.superseded.begin(),
                             job.superseded.end());
  waiting->superseded.push_back(waiting->id);
  waiting->id = job.id;
  waiting->text = std::move(job.text);
}

void SaveWriter::HandOver() {
  if (kept_.empty()) return;
  for (Job& job : kept_) Enqueue(queue_, std::move(job));
  kept_.clear();
  StartWriting();
  // A thread that is writing or still looking finds the texts on its own.
  wakeUp_ = sleeping_;
}

void SaveWriter::Start() {
  const std::lock_guard lock(mutex_);
  StartWriting();
}

void SaveWriter::StartWriting() {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the texts are written at once, into the page's file
  // system, which the browser's storage copies after each save.
  while (!queue_.empty()) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    finished_.push_back(Write(std::move(job)));
    anyFinished_.store(true, std::memory_order_release);
  }
#else
  if (!thread_.joinable()) thread_ = std::thread(&SaveWriter::Run, this);
#endif
}

SaveWriter::Finished SaveWriter::Write(Job job) {
  Finished finished{job.id, std::move(job.superseded), false, {}, {}};
  finished.written = DataFiles::WriteAtomically(job.file, job.text, finished.error);
  if (finished.written)
    filesWritten_.fetch_add(1, std::memory_order_relaxed);
  else
    finished.file = std::move(job.file);  // for the error line
  return finished;
}

void SaveWriter::Submit(std::filesystem::path file, std::string text, Done done) {
  const SavingTime::Scope counted;
  const std::uint64_t id = nextId_++;
  dones_.emplace_back(id, std::move(done));
  Job job{id, std::move(file), std::move(text), {}};
  {
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
      Enqueue(kept_, std::move(job));  // handed over at the next Submit, Deliver or Wait
      return;
    }
    HandOver();  // texts kept earlier go first
    Enqueue(queue_, std::move(job));
    StartWriting();
    wakeUp_ = sleeping_;
  }
  if (std::exchange(wakeUp_, false)) wake_.notify_one();
}

void SaveWriter::Defer(std::function<void()> make) {
  deferred_.push_back(std::move(make));
}

namespace {

void RunMaker(const std::function<void()>& make) {
  try {
    make();
  } catch (const std::exception& e) {
    Log::Error(std::string("While making a save: ") + e.what());
  }
}

}  // namespace

void SaveWriter::RunDeferred(bool all) {
  if (deferred_.empty()) return;
  // Out of the list first: what a maker defers in turn waits for a later call.
  if (!all) {
    // The frame's one: no list made for it.
    const std::function<void()> make = std::move(deferred_.front());
    deferred_.erase(deferred_.begin());
    RunMaker(make);
    return;
  }
  std::vector<std::function<void()>> running;
  running.swap(deferred_);
  for (const auto& make : running) RunMaker(make);
}

void SaveWriter::Run() {
  // This thread only (a thread's own id): a failure leaves it at the game's priority.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWriterNice);
  std::unique_lock lock(mutex_);
  const auto work = [this] { return stop_ || !queue_.empty(); };
  auto lastWrite = std::chrono::steady_clock::now();
  for (;;) {
    while (!work()) {
      if (std::chrono::steady_clock::now() - lastWrite < kLookFor) {
        wake_.wait_for(lock, kLookEvery, work);
        continue;
      }
      sleeping_ = true;
      wake_.wait(lock, work);
      sleeping_ = false;
    }
    if (queue_.empty()) return;  // stopped, with everything written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    writingFile_ = job.file;
    lock.unlock();
    Finished finished = Write(std::move(job));
    lock.lock();
    lastWrite = std::chrono::steady_clock::now();
    writing_ = false;
    finished_.push_back(std::move(finished));
    anyFinished_.store(true, std::memory_order_release);
    idle_.notify_all();
  }
}

void SaveWriter::Deliver() {
  Deliver(false);
}

void SaveWriter::Deliver(bool wait) {
  if (deferred_.empty() && kept_.empty() && !anyFinished_.load(std::memory_order_acquire)) return;
  const SavingTime::Scope counted;
  RunDeferred(wait);
  std::vector<Finished> finished;
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (wait) {
      const SavingTime::Blocked blocked;
      lock.lock();
    } else if (!lock.try_lock()) {
      return;  // the next call takes them in
    }
    HandOver();
    finished.swap(finished_);
    anyFinished_.store(false, std::memory_order_relaxed);
  }
  if (std::exchange(wakeUp_, false)) wake_.notify_one();
  for (const Finished& f : finished) {
    for (const std::uint64_t id : f.superseded) Tell(id, SaveOutcome{false, true, {}});
    if (!f.written) Log::Error("Cannot save " + f.file.string() + ": " + f.error);
    Tell(f.id, SaveOutcome{f.written, false, f.error});
  }
}

void SaveWriter::Tell(std::uint64_t id, const SaveOutcome& outcome) {
  // Nearly always the first: outcomes come in the order the texts were handed over.
  const auto it = std::find_if(dones_.begin(), dones_.end(),
                               [id](const auto& entry) { return entry.first == id; });
  if (it == dones_.end()) return;
  // Out of the table first: a listener may save again, or flush.
  Done done = std::move(it->second);
  dones_.erase(it);
  if (!done) return;
  try {
    done(outcome);
  } catch (const std::exception& e) {
    Log::Error(std::string("While taking in a save's outcome: ") + e.what());
  }
}

template <class Written>
void SaveWriter::HandOverAndWait(Written written) {
  const SavingTime::Scope counted;
  RunDeferred(true);
  const SavingTime::Blocked blocked;
  std::unique_lock lock(mutex_);
  HandOver();
  // A thread still looking need not finish its look.
  if (!queue_.empty()) wake_.notify_one();
  wakeUp_ = false;
  idle_.wait(lock, written);
}

void SaveWriter::Wait() {
  HandOverAndWait([this] { return queue_.empty() && !writing_; });
}

void SaveWriter::Wait(const std::filesystem::path& file) {
  HandOverAndWait([this, &file] {
    return !(writing_ && writingFile_ == file) &&
           std::none_of(queue_.begin(), queue_.end(),
                        [&file](const Job& job) { return job.file == file; });
  });
}

void SaveWriter::Flush() {
  Wait();
  Deliver(true);
}

}  // namespace engine
