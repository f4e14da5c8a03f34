#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

/// The main thread's time spent saving (making a file's text, handing it to the writer, taking
/// outcomes in, waiting for the disk), added up over the run: a benchmark reads it around a
/// frame to see what saving cost that frame. Main thread only.
class SavingTime {
 public:
  SavingTime() = delete;

  /// Nanoseconds counted so far.
  static std::int64_t Nanoseconds();

  /// Counts the time from its making to its end; a scope inside another counts once.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::chrono::steady_clock::time_point start_;
  };
};

}  // namespace engine
