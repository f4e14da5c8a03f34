#pragma once

#include <cstdint>

namespace engine {

/// The main thread's time spent saving (making a file's text, handing it to the writer, taking
/// outcomes in, waiting for the disk), added up over the run: a benchmark reads it around a
/// frame to see what saving cost that frame. Main thread only.
///
/// Nanoseconds counts the processor time the thread spends in saving, plus the wall-clock time
/// it is blocked waiting for the writer (Blocked): another program taking the processor away
/// from the thread (a busy machine) is not counted, every wait for the disk is.
/// WallNanoseconds counts the same moments by the wall clock alone.
class SavingTime {
 public:
  SavingTime() = delete;

  /// Nanoseconds counted so far: processor time, and the time blocked waiting.
  static std::int64_t Nanoseconds();
  /// Nanoseconds counted so far by the wall clock.
  static std::int64_t WallNanoseconds();

  /// Counts the time from its making to its end; a scope inside another counts once.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  /// Marks a wait that blocks the thread (for the writer or its lock), inside a Scope: its
  /// whole wall-clock time counts.
  class Blocked {
   public:
    Blocked();
    ~Blocked();
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;

   private:
    std::int64_t wallStart_;
    std::int64_t cpuStart_;
  };
};

}  // namespace engine
