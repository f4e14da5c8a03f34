#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Runtime;
class Component;

namespace detail {

/// A started routine: its coroutine, the routine currently waiting inside it and what for.
struct RoutineRoot {
  std::uint64_t id = 0;
  Component* owner = nullptr;  ///< null once the owner is gone
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle handle;        ///< the started coroutine
  std::coroutine_handle<> leaf;  ///< the innermost awaiting coroutine
  WaitKind kind = WaitKind::NextFrame;
  double wake = 0.0;
  std::int64_t scheduledFrame = 0;
  std::uint64_t scheduledTick = 0;
  std::int32_t waitSlot = -1;
  bool running = false;
  bool stopRequested = false;
};

}  // namespace detail

/// Resumes a runtime's routines when their waits are over. Resuming allocates nothing once
/// the wait list has grown to its working size.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Runtime& runtime) : runtime_(runtime) {}
  ~RoutineScheduler();

  /// Takes a routine for `owner` and runs it to its first wait; null handle when it ended.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Stops a routine; safe while it runs (it goes at its next wait).
  void Stop(detail::RoutineRoot* root);
  /// Frame stage 4: routines waiting for the next frame or for seconds that are over.
  void ResumeTimed();
  /// Frame stage 7: routines waiting for the frame's end.
  void ResumeFrameEnd();
  /// Called by a routine's wait.
  void Schedule(detail::RoutineRoot* root, std::coroutine_handle<> leaf, WaitKind kind,
                double seconds);
  /// Routines waiting now.
  int WaitingCount() const;

 private:
  /// Resumes `what` inside `root`; false when the routine ended or was stopped (and freed).
  bool Resume(detail::RoutineRoot* root, std::coroutine_handle<> what);
  void LogEscaped(const detail::RoutineRoot& root);
  void Finish(detail::RoutineRoot* root);
  void Compact();

  Runtime& runtime_;
  std::vector<detail::RoutineRoot*> waiting_;
  std::uint64_t nextId_ = 0;
  std::uint64_t tick_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
