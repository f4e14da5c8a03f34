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

void WatchForks() {
  static const bool watching = ::pthread_atfork(nullptr, nullptr, &CountFork) == 0;
  (void)watching;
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
  WatchForks();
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

SaveWriter::SaveWriter() {
  WatchForks();
  forksAtStart_ = forks.load(std::memory_order_relaxed);
  // Room for every record the game saves: a save never grows these on the main thread.
  constexpr std::size_t kSlotsExpected = 8;
  due_.reserve(kSlotsExpected);
  failedNow_.reserve(kSlotsExpected);
  slotFailures_.reserve(kSlotsExpected);
}

SaveWriter::~SaveWriter() {
  {
    const std::lock_guard lock(mutex_);
    HandOver();
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (SaveSlot* slot : slots_) slot->writer_ = nullptr;
}

bool SaveWriter::Inherited() const {
  return forksAtStart_ != forks.load(std::memory_order_relaxed);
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
  // The browser build has no threads: the texts and copies are written at once, into the
  // page's file system, which the browser's storage copies after each save.
  while (!queue_.empty()) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    finished_.push_back(Write(std::move(job)));
    anyFinished_.store(true, std::memory_order_release);
  }
  fresh_.store(false);
  while (SaveSlot* slot = FindFresh()) WriteSlot(*slot, nullptr);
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
  bool lookAgain = false;  // a slot was written: another may have a copy waiting too
  const auto work = [this, &lookAgain] {
    return stop_ || !queue_.empty() || lookAgain || fresh_.load();
  };
  auto lastWrite = std::chrono::steady_clock::now();
  for (;;) {
    while (!work()) {
      if (std::chrono::steady_clock::now() - lastWrite < kLookFor) {
        wake_.wait_for(lock, kLookEvery, work);
        continue;
      }
      // Before the last look: a copy handed over after it sees the thread asleep and wakes it.
      sleeping_.store(true);
      wake_.wait(lock, work);
      sleeping_.store(false);
    }
    if (!queue_.empty()) {
      Job job = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
      writingFile_ = job.file;
      lock.unlock();
      Finished finished = Write(std::move(job));
      lock.lock();
      writing_ = false;
      finished_.push_back(std::move(finished));
      anyFinished_.store(true, std::memory_order_release);
    } else {
      // Cleared before the look: a copy handed over after it sets it again.
      fresh_.store(false);
      SaveSlot* slot = FindFresh();
      lookAgain = slot != nullptr;
      if (!slot) {
        if (stop_) return;  // stopped, with everything written
        continue;
      }
      WriteSlot(*slot, &lock);
    }
    lastWrite = std::chrono::steady_clock::now();
    idle_.notify_all();
  }
}

SaveSlot* SaveWriter::FindFresh() const {
  for (SaveSlot* slot : slots_)
    if (slot->waiting_.load(std::memory_order_acquire) & SaveSlot::kFresh) return slot;
  return nullptr;
}

void SaveWriter::WriteSlot(SaveSlot& slot, std::unique_lock<std::mutex>* lock) {
  // The waiting copy becomes the writer's; the one it wrote last waits in its place, taken.
  slot.taken_ = static_cast<int>(
      slot.waiting_.exchange(static_cast<unsigned>(slot.taken_), std::memory_order_acq_rel) &
      SaveSlot::kIndex);
  const std::uint64_t number = slot.numbers_[slot.taken_];
  writing_ = true;
  writingSlot_ = &slot;
  if (lock) lock->unlock();
  std::string error;
  bool written = false;
  try {
    slot.MakeText(slot.taken_, slotText_);
    written = DataFiles::WriteAtomically(slot.file_, slotText_, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (lock) lock->lock();
  writing_ = false;
  writingSlot_ = nullptr;
  if (written) {
    filesWritten_.fetch_add(1, std::memory_order_relaxed);
  } else {
    slotFailures_.push_back(SlotFailure{&slot, std::move(error)});
    slot.failures_.fetch_add(1, std::memory_order_relaxed);  // published with done_
  }
  slot.done_.store(number << 1 | (written ? 0u : 1u), std::memory_order_release);
  slotsDone_.store(true, std::memory_order_release);
}

void SaveWriter::Deliver() {
  Deliver(false);
}

void SaveWriter::Deliver(bool wait) {
  const bool texts = !kept_.empty() || anyFinished_.load(std::memory_order_acquire);
  const bool slots = slotsDone_.load(std::memory_order_acquire);
  if (!texts && !slots && deferred_.empty() && due_.empty()) return;
  const SavingTime::Scope counted;
  RunDeferred(wait);
  CaptureDue(wait);
  if (texts || wait) DeliverTexts(wait);
  if (slots || wait) TellSlots(wait);
}

void SaveWriter::DeliverTexts(bool wait) {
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

void SaveWriter::TellSlots(bool wait) {
  if (telling_) return;  // a listener's delivery: the outer one tells
  // Cleared before the look: a copy written after it sets it again.
  slotsDone_.store(false);
  bool failed = false;
  for (SaveSlot* slot : slots_) {
    // The failures read after done_: one that came before the copy done_ names is counted.
    slot->seen_ = slot->done_.load(std::memory_order_acquire);
    failed = failed || slot->failures_.load(std::memory_order_relaxed) != slot->failuresTaken_;
  }
  if (failed) {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (wait) {
      const SavingTime::Blocked blocked;
      lock.lock();
    } else if (!lock.try_lock()) {
      slotsDone_.store(true);  // the next call takes them in
      return;
    }
    // The reasons and the copies written, as one: a copy's failure is never told after a later
    // copy was told written.
    failedNow_.swap(slotFailures_);
    for (SaveSlot* slot : slots_) {
      slot->seen_ = slot->done_.load(std::memory_order_relaxed);
      slot->failuresTaken_ = slot->failures_.load(std::memory_order_relaxed);
    }
  }
  telling_ = true;
  // A slot that leaves while being told is taken out of both lists.
  for (std::size_t i = 0; i < failedNow_.size(); ++i) {
    SaveSlot* slot = failedNow_[i].slot;
    if (!slot) continue;
    Log::Error("Cannot save " + slot->file_.string() + ": " + failedNow_[i].error);
    slot->Told(SaveOutcome{false, false, failedNow_[i].error});
  }
  failedNow_.clear();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    SaveSlot& slot = *slots_[i];
    const std::uint64_t number = slot.seen_ >> 1;
    if (number <= slot.told_) continue;
    slot.told_ = number;
    if ((slot.seen_ & 1) == 0 && number == slot.handed_) slot.Told(SaveOutcome{true, false, {}});
  }
  telling_ = false;
}

void SaveWriter::Due(SaveSlot& slot) {
  if (slot.writer_ != this) Add(slot);
  if (slot.due_) return;
  slot.due_ = true;
  due_.push_back(&slot);
}

void SaveWriter::CaptureDue(bool all) {
  // What a capture asks for in turn waits for a later call.
  std::size_t count = all ? due_.size() : 1;
  while (count-- > 0 && !due_.empty()) {
    SaveSlot& slot = *due_.front();
    due_.erase(due_.begin());
    Capture(slot);
  }
}

void SaveWriter::Capture(SaveSlot& slot) {
  slot.due_ = false;
  bool captured = false;
  try {
    captured = slot.Capture(slot.filling_);
  } catch (const std::exception& e) {
    Log::Error(std::string("While making a save: ") + e.what());
  }
  if (!captured) return;
  slot.numbers_[slot.filling_] = ++slot.handed_;
  // The filled copy waits; the one that waited (written, or never taken) is filled next.
  slot.filling_ = static_cast<int>(
      slot.waiting_.exchange(static_cast<unsigned>(slot.filling_) | SaveSlot::kFresh,
                             std::memory_order_acq_rel) &
      SaveSlot::kIndex);
  fresh_.store(true);
#ifdef __EMSCRIPTEN__
  const std::lock_guard lock(mutex_);
  StartWriting();
#else
  if (!thread_.joinable()) {
    const std::lock_guard lock(mutex_);
    StartWriting();
  }
  // A thread that is writing or still looking finds the copy on its own. One asleep is past
  // its last look once it holds no lock.
  if (sleeping_.load()) {
    { const std::lock_guard lock(mutex_); }
    wake_.notify_one();
  }
#endif
}

void SaveWriter::Add(SaveSlot& slot) {
  // A slot of a writer made before this process was forked: the copies it handed over there
  // are the parent's to write; here it starts anew.
  if (slot.writer_) {
    slot.waiting_.fetch_and(SaveSlot::kIndex);
    slot.done_.store(slot.handed_ << 1);
    slot.told_ = slot.handed_;
    slot.due_ = false;
  }
  const std::lock_guard lock(mutex_);
  slots_.push_back(&slot);
  slot.writer_ = this;
}

void SaveWriter::Remove(SaveSlot& slot) {
  if (Inherited()) {
    slot.writer_ = nullptr;  // its lock may have been held when the process was copied
    return;
  }
  {
    std::unique_lock lock(mutex_);
    WaitForSlot(slot, lock);
    slots_.erase(std::remove(slots_.begin(), slots_.end(), &slot), slots_.end());
    std::erase_if(slotFailures_, [&slot](const SlotFailure& f) { return f.slot == &slot; });
    slot.failuresTaken_ = slot.failures_.load(std::memory_order_relaxed);
  }
  due_.erase(std::remove(due_.begin(), due_.end(), &slot), due_.end());
  for (SlotFailure& failure : failedNow_)
    if (failure.slot == &slot) failure.slot = nullptr;
  slot.writer_ = nullptr;
  slot.due_ = false;
}

void SaveWriter::MoveSlot(SaveSlot& slot, const std::filesystem::path& file) {
  std::unique_lock lock(mutex_);
  WaitForSlot(slot, lock);
  slot.file_ = file;
}

void SaveWriter::WaitForSlot(SaveSlot& slot, std::unique_lock<std::mutex>& lock) {
  if (SlotWritten(slot)) return;
  const SavingTime::Blocked blocked;
  wake_.notify_one();  // a sleeping thread need not finish its sleep
  idle_.wait(lock, [&slot] { return SlotWritten(slot); });
}

bool SaveWriter::SlotWritten(const SaveSlot& slot) {
  return (slot.done_.load(std::memory_order_acquire) >> 1) >= slot.handed_;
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
  CaptureDue(true);
  const SavingTime::Blocked blocked;
  std::unique_lock lock(mutex_);
  HandOver();
  // A thread still looking need not finish its look.
  if (!written()) wake_.notify_one();
  wakeUp_ = false;
  idle_.wait(lock, written);
}

void SaveWriter::Wait() {
  HandOverAndWait([this] {
    return queue_.empty() && !writing_ &&
           std::all_of(slots_.begin(), slots_.end(),
                       [](const SaveSlot* slot) { return SlotWritten(*slot); });
  });
}

void SaveWriter::Wait(const std::filesystem::path& file) {
  HandOverAndWait([this, &file] {
    const auto slotWritten = [&file](const SaveSlot* slot) {
      return slot->file_ != file || SlotWritten(*slot);
    };
    return !(writing_ && !writingSlot_ && writingFile_ == file) &&
           std::none_of(queue_.begin(), queue_.end(),
                        [&file](const Job& job) { return job.file == file; }) &&
           std::all_of(slots_.begin(), slots_.end(), slotWritten);
  });
}

void SaveWriter::Flush() {
  Wait();
  Deliver(true);
}

bool SaveSlot::Busy() const {
  return due_ || told_ < handed_;
}

void SaveSlot::SetFile(const std::filesystem::path& file) {
  if (file.native() == file_.native()) return;
  if (writer_)
    writer_->MoveSlot(*this, file);
  else
    file_ = file;
}

void SaveSlot::Leave() {
  if (writer_) writer_->Remove(*this);
}

}  // namespace engine
