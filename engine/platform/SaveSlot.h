#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct SaveOutcome;
class SaveWriter;

/// One file that a SaveWriter keeps as the latest copy of a record, so that a save costs the
/// main thread a copy of the record's fields: no text, no allocation once the copies have their
/// capacity, no system call, no lock. The slot holds three copies of the record: the one the
/// main thread fills (Capture), the one handed over and waiting, and the one whose text the
/// writer's thread makes and writes. Handing a copy over swaps the first two with one atomic
/// exchange and the writer takes the waiting one the same way: neither thread ever waits for
/// the other, and of a burst of saves the writer writes the latest.
///
/// A class saving through a slot derives from it, is final, and calls Leave() first in its
/// destructor, while its copies are still there. Capture and Told run on the main thread, from
/// the writer's Deliver, Wait and Flush; MakeText on the writer's thread, reading nothing but
/// the copy it is given.
class SaveSlot {
 public:
  /// Copies a slot holds.
  static constexpr int kCopies = 3;

  SaveSlot(const SaveSlot&) = delete;
  SaveSlot& operator=(const SaveSlot&) = delete;

  /// The file the copies replace; empty before the first capture.
  const std::filesystem::path& File() const { return file_; }
  /// A capture is due, or a copy handed over is not written (nor failed) yet.
  bool Busy() const;

 protected:
  SaveSlot() = default;
  ~SaveSlot() = default;

  /// Main thread: fills copy `copy` (0 to kCopies - 1) with the record as it is now, and names
  /// the file with SetFile. False when there is nothing to write (the reason is the slot's to
  /// tell): the copy is then not handed over.
  virtual bool Capture(int copy) = 0;
  /// The writer's thread: the file's text for copy `copy`, into `text`, which keeps its
  /// capacity from one text to the next. May throw: the write then fails with the reason.
  virtual void MakeText(int copy, std::string& text) const = 0;
  /// Main thread: a copy that failed, with its error; or written, once the latest copy handed
  /// over is on the disk.
  virtual void Told(const SaveOutcome& outcome) = 0;

  /// From Capture: the file the copy goes to. Copies handed over for another file are written
  /// there first.
  void SetFile(const std::filesystem::path& file);
  /// Leaves the writer, once every copy handed over is written (or failed); what is due is not
  /// captured. For the destructor; a slot may be added again later.
  void Leave();

 private:
  friend class SaveWriter;
  static constexpr unsigned kIndex = 3;  // the waiting copy's index, in waiting_
  static constexpr unsigned kFresh = 4;  // in waiting_: handed over and not taken yet

  // The main thread's.
  SaveWriter* writer_ = nullptr;  // the writer the slot was added to
  int filling_ = 0;
  std::uint64_t handed_ = 0;  // number of the latest save handed over
  std::uint64_t told_ = 0;    // the latest save whose outcome was told
  bool due_ = false;
  std::uint64_t seen_ = 0;           // done_ as the last delivery took it in
  std::uint32_t failuresTaken_ = 0;  // failures_ as the last delivery took their reasons in
  // Shared: the file is changed by the main thread only while the writer is not writing the
  // slot (under the writer's lock); a copy's number is set before it is handed over.
  std::filesystem::path file_;
  std::uint64_t numbers_[kCopies] = {};
  std::atomic<unsigned> waiting_{1};
  // The latest save written or failed, shifted left once, with 1 added when it failed.
  std::atomic<std::uint64_t> done_{0};
  // Failed writes so far: their reasons wait in the writer's list, under its lock.
  std::atomic<std::uint32_t> failures_{0};
  // The writer's.
  int taken_ = 2;
};

}  // namespace engine
