#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/SaveSlot.h"

namespace engine {

/// What became of a text handed to a SaveWriter.
struct SaveOutcome {
  /// The file holds the text: replaced atomically, and on the disk.
  bool written = false;
  /// A later text for the same file was handed over before this one was begun: that one
  /// was written in its place, and its outcome tells what became of the file.
  bool superseded = false;
  /// Why the file was not written, when neither.
  std::string error;
};

/// Writes saved files on a thread of its own, so that no frame waits for the disk. The main
/// thread hands over a file's whole text (Submit); the writer replaces the file atomically
/// (DataFiles::WriteAtomically: temporary file, flushed, renamed over, folder flushed) and the
/// outcome comes back to the main thread, which takes it in with Deliver: at the start of every
/// frame of a runtime that has a SaveDelivery, and in Flush. Texts are written in the order
/// given; one the writer has not begun is replaced by a later text for the same file, so a
/// burst of saves writes the file once. Submit and Deliver never wait for the thread: when it
/// holds the queues' lock they keep the texts (or the outcomes) for the next call.
///
/// A record saved often goes through a SaveSlot instead of a text: the main thread only copies
/// the record (Due asks for it, the next Deliver makes the copy) and the writer's thread makes
/// the text from the copy it takes. Such a save allocates nothing and takes no lock on the main
/// thread, and neither does taking in that the copy was written; only a failure's reason is read
/// under the lock.
///
/// The thread sees nothing of the game but the texts, the slots' copies and the outcomes; it
/// starts at Start or the first Submit or copy, runs at the priority of background work
/// (nice 10), keeps looking for work for a while after each write (so that a save during play
/// wakes no sleeping thread), and is joined when the writer goes, after writing every text and
/// copy it holds. A write that fails logs "Cannot save <file>: <why>" when its outcome is
/// delivered. All calls are for the main thread.
class SaveWriter {
 public:
  /// Told what became of one text, on the main thread.
  using Done = std::function<void(const SaveOutcome&)>;

  /// The process's writer. A process forked from one with a writer gets one of its own.
  static SaveWriter& Shared();

  SaveWriter();
  /// Writes what was handed over and not yet written, then joins the thread. Outcomes not
  /// yet delivered are dropped; the slots still added leave it.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  /// Starts the thread, if it has not started: a thread costs a fraction of a millisecond to
  /// start, which no frame should pay. Submit starts it too.
  void Start();
  /// Hands `text` over to replace `file`. `done` (may be empty) runs once, from a later Deliver,
  /// never from inside Submit.
  void Submit(std::filesystem::path file, std::string text, Done done);
  /// Runs `make` on the main thread at a later Deliver, Wait or Flush, for it to make a text and
  /// Submit it then: a record saved several times in a frame makes its text once, from what it
  /// holds then. A Deliver runs one of them, the one deferred first, so that no frame makes
  /// more than one text; Wait and Flush run them all. Not run if the writer goes first.
  void Defer(std::function<void()> make);
  /// Asks for a copy of `slot`'s record at a later Deliver, Wait or Flush, from what the record
  /// holds then, however many saves asked for it; adds the slot to the writer first. A Deliver
  /// captures one slot, the one due first; Wait and Flush capture them all. Allocates nothing
  /// once the writer knows the slot.
  void Due(SaveSlot& slot);
  /// Runs the first of what was deferred and captures the first slot due, then `done` of every
  /// text whose outcome is in (superseded ones before the text that replaced them) and tells
  /// the slots what became of their copies. Costs one atomic read when there is nothing to do.
  void Deliver();
  /// Runs what was deferred and captures the slots due, then blocks until every text and copy
  /// handed over is written or has failed; delivers nothing.
  void Wait();
  /// Runs what was deferred and captures the slots due, then blocks until every text and copy
  /// handed over for `file` is written or has failed, however many others wait; delivers
  /// nothing. What a read of `file` waits for to see its saves.
  void Wait(const std::filesystem::path& file);
  /// Wait, then Deliver: every save handed over so far has reached the disk (or failed) and
  /// been told. For the moments the process may be stopped after: quit, a pause, focus lost,
  /// a termination signal.
  void Flush();
  /// Texts handed over whose outcome has not been delivered yet (deferred ones not counted).
  std::size_t Undelivered() const { return dones_.size(); }
  /// Files written since the writer was made.
  std::uint64_t FilesWritten() const { return filesWritten_.load(std::memory_order_relaxed); }

 private:
  friend class SaveSlot;

  struct Job {
    std::uint64_t id = 0;
    std::filesystem::path file;
    std::string text;
    std::vector<std::uint64_t> superseded;  // texts this one replaced before they were begun
  };
  struct Finished {
    std::uint64_t id = 0;
    std::vector<std::uint64_t> superseded;
    bool written = false;
    std::string error;
    std::filesystem::path file;  // of a failed write
  };

  struct SlotFailure {
    SaveSlot* slot = nullptr;
    std::string error;
  };

  void Run();
  // Writes the slot's waiting copy, mutex_ held; `lock` (null where there are no threads) is
  // released for the write.
  void WriteSlot(SaveSlot& slot, std::unique_lock<std::mutex>* lock);
  // A slot with a copy handed over and not taken yet; null when none. mutex_ held.
  SaveSlot* FindFresh() const;
  // Makes sure `slot` is one of the writer's slots.
  void Add(SaveSlot& slot);
  // For SaveSlot::Leave and SetFile.
  void Remove(SaveSlot& slot);
  void MoveSlot(SaveSlot& slot, const std::filesystem::path& file);
  // Blocks until `slot`'s copies handed over are written or failed. mutex_ held by `lock`.
  void WaitForSlot(SaveSlot& slot, std::unique_lock<std::mutex>& lock);
  // Captures the first slot due, or all of them, handing each copy over.
  void CaptureDue(bool all);
  void Capture(SaveSlot& slot);
  // Takes in what became of the slots' copies and tells them: the failures, then the slots
  // whose latest copy is written. Takes the lock only for failures, waiting for it when
  // `wait`, else leaving them for the next call.
  void TellSlots(bool wait);
  // Whether every copy handed over for `slot` is written or failed. mutex_ held.
  static bool SlotWritten(const SaveSlot& slot);
  // Whether a writer made in this process before a fork: the thread is the parent's.
  bool Inherited() const;
  // Makes sure the queue is being written: the writer's thread, or at once where there are no
  // threads. Called with the lock held.
  void StartWriting();
  Finished Write(Job job);
  // Moves the texts kept by the main thread into the queue (mutex_ held), waking the thread
  // when it sleeps.
  void HandOver();
  // Runs what was deferred, hands the kept texts over and blocks until `written` holds.
  template <class Written>
  void HandOverAndWait(Written written);
  // Deliver, waiting for the lock when `wait`, else leaving the outcomes for the next call.
  void Deliver(bool wait);
  // Hands the kept texts over and tells the texts' outcomes.
  void DeliverTexts(bool wait);
  // Runs the first of what was deferred, or all of it.
  void RunDeferred(bool all);
  void Tell(std::uint64_t id, const SaveOutcome& outcome);
  // Puts `job` behind the jobs of `jobs`, replacing one for the same file not yet begun.
  static void Enqueue(std::deque<Job>& jobs, Job job);

  // Shared with the thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;  // the thread waits for a job or the stop
  std::condition_variable idle_;  // Wait waits for an empty queue and an idle thread
  std::deque<Job> queue_;
  std::vector<Finished> finished_;
  bool writing_ = false;
  std::filesystem::path writingFile_;  // the file being written while writing_
  std::atomic<bool> sleeping_{false};  // the thread waits for wake_
  std::vector<SaveSlot*> slots_;
  SaveSlot* writingSlot_ = nullptr;  // the slot being written while writing_
  std::vector<SlotFailure> slotFailures_;
  std::atomic<bool> fresh_{false};      // a slot's copy was handed over since the thread looked
  std::atomic<bool> slotsDone_{false};  // a slot's copy was written or failed since told
  std::string slotText_;                // the thread's, for the slots' texts
  bool stop_ = false;
  std::atomic<bool> anyFinished_{false};
  std::atomic<std::uint64_t> filesWritten_{0};
  unsigned forksAtStart_ = 0;
  std::thread thread_;

  // The main thread's own.
  std::uint64_t nextId_ = 1;
  std::vector<std::pair<std::uint64_t, Done>> dones_;  // by id, oldest first
  std::vector<std::function<void()>> deferred_;
  std::deque<Job> kept_;        // texts not yet handed over: the thread held the lock
  bool wakeUp_ = false;         // set by HandOver: the thread sleeps and must be woken
  std::vector<SaveSlot*> due_;  // slots to capture, oldest first
  std::vector<SlotFailure> failedNow_;
  bool telling_ = false;  // the slots are being told: a delivery from a listener leaves them
};

}  // namespace engine
