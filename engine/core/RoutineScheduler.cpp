/*
 * Runs started routines from one wait to the next and frees them when they end or are stopped.
 * Start resumes a coroutine at once; each wait puts its root into the shared waiting list through
 * Schedule, and ResumeTimed and ResumeFrameEnd take due roots out and resume them. Routines may
 * start, stop or wait again during those passes, so entries are nulled, not erased, and Compact
 * closes the gaps after the loop. When Resume returns false the root is already deleted.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Frame times add up in floating point; a wait due "now" must not slip a frame.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// The root comes from Start for the outermost routine and from the awaiting parent for a nested
// one, so a wait at any depth schedules the same root.
void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineRoot* root = h.promise().root;
  root->scheduler->Schedule(root, h, kind, seconds);
}

RoutineScheduler::~RoutineScheduler() {
  for (detail::RoutineRoot* root : waiting_) {
    if (!root) continue;
    if (root->handle) root->handle.destroy();
    delete root;
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto* root = new detail::RoutineRoot;
  root->id = ++nextId_;
  root->owner = &owner;
  root->scheduler = this;
  root->handle = routine.Release();
  root->handle.promise().root = root;
  owner.routines_.push_back(root);
  // Read before Resume, which may delete the root.
  const std::uint64_t id = root->id;
  // The first run may end the routine, or destroy `owner` with it: only the result tells.
  return Resume(root, root->handle) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Schedule(detail::RoutineRoot* root, std::coroutine_handle<> leaf,
                                WaitKind kind, double seconds) {
  const Clock& clock = runtime_.GetClock();
  root->leaf = leaf;
  root->kind = kind;
  root->scheduledFrame = clock.Frame();
  root->scheduledTick = tick_;
  switch (kind) {
    case WaitKind::ScaledSeconds:
      root->wake = clock.FrameNow() + seconds;
      break;
    case WaitKind::RealSeconds:
      root->wake = clock.RealNow() + seconds;
      break;
    default:
      root->wake = 0.0;
  }
  root->waitSlot = static_cast<std::int32_t>(waiting_.size());
  waiting_.push_back(root);
}

bool RoutineScheduler::Resume(detail::RoutineRoot* root, std::coroutine_handle<> what) {
  root->running = true;
  what.resume();
  root->running = false;
  // Tests the outermost coroutine even when a nested one was resumed: a child that ends passes
  // control to its awaiter within the same resume call.
  if (root->handle.done()) {
    if (root->handle.promise().exception) LogEscaped(*root);
    Finish(root);
    return false;
  }
  if (root->stopRequested) {
    Finish(root);
    return false;
  }
  return true;
}

void RoutineScheduler::LogEscaped(const detail::RoutineRoot& root) {
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(root.handle.promise().exception);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (root.owner)
    Lifecycle::LogEscaped(*root.owner, "a routine", what.c_str());
  else  // the owner went while the routine ran its last part
    Log::Error("A routine threw after its component went: " + what);
}

void RoutineScheduler::Finish(detail::RoutineRoot* root) {
  if (root->waitSlot >= 0) {
    waiting_[root->waitSlot] = nullptr;
    root->waitSlot = -1;
    dirty_ = true;
  }
  if (root->owner) std::erase(root->owner->routines_, root);
  if (root->handle) root->handle.destroy();
  delete root;
}

void RoutineScheduler::Stop(detail::RoutineRoot* root) {
  // A coroutine's frame must not be destroyed while it executes, so Resume finishes it once it has
  // suspended.
  if (root->running) {
    root->stopRequested = true;
    return;
  }
  Finish(root);
}

void RoutineScheduler::ResumeTimed() {
  const Clock& clock = runtime_.GetClock();
  ++tick_;
  const std::size_t count = waiting_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::RoutineRoot* root = waiting_[i];
    if (!root || root->kind == WaitKind::FrameEnd) continue;
    // A wait made in this frame is left for a later one: even Wait(0) made in frame 10 resumes in
    // frame 11 at the earliest.
    if (root->scheduledFrame >= clock.Frame()) continue;
    if (root->kind == WaitKind::ScaledSeconds && clock.FrameNow() + kTimeSlack < root->wake)
      continue;
    if (root->kind == WaitKind::RealSeconds && clock.RealNow() + kTimeSlack < root->wake) continue;
    // Cleared before resuming, because the routine may wait again and take a new slot, or end and
    // free the root.
    waiting_[i] = nullptr;
    root->waitSlot = -1;
    dirty_ = true;
    Resume(root, root->leaf);
  }
  Compact();
}

void RoutineScheduler::ResumeFrameEnd() {
  const std::uint64_t stageTick = ++tick_;
  const std::size_t count = waiting_.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::RoutineRoot* root = waiting_[i];
    // A wait made during this pass carries its tick and is left for the next frame's end: made at
    // tick 2, it is taken at tick 4, after ResumeTimed has used tick 3.
    if (!root || root->kind != WaitKind::FrameEnd || root->scheduledTick >= stageTick) continue;
    waiting_[i] = nullptr;
    root->waitSlot = -1;
    dirty_ = true;
    Resume(root, root->leaf);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (!dirty_) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    if (!waiting_[i]) continue;
    // Slots must follow the move, or Finish would null another routine's entry: in [A, null, B], B
    // goes from slot 2 to 1.
    waiting_[i]->waitSlot = static_cast<std::int32_t>(out);
    waiting_[out++] = waiting_[i];
  }
  waiting_.resize(out);
  dirty_ = false;
}

int RoutineScheduler::WaitingCount() const {
  // Stopped routines leave nulls until the next Compact, so the list's size could overcount.
  return static_cast<int>(std::count_if(waiting_.begin(), waiting_.end(),
                                        [](const detail::RoutineRoot* r) { return r != nullptr; }));
}

}  // namespace engine
