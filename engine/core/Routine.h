#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutineRoot;
}

/// A timed routine: a coroutine that waits with `co_await Wait(s)`, `WaitReal(s)`, `NextFrame()`,
/// `FrameEnd()`, or `co_await` of another Routine (which runs it to its end first). Start one with
/// Component::StartRoutine; a Routine that is never started or awaited does nothing.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto continuation = h.promise().continuation;
        return continuation ? continuation : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    detail::RoutineRoot* root = nullptr;   ///< the started routine this one runs under
    std::coroutine_handle<> continuation;  ///< the awaiting routine, resumed at the end
    std::exception_ptr exception;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Awaiting a routine runs it at once until it first waits; the awaiting routine resumes when
  /// it ends. An exception in it comes out of the co_await.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().continuation = parent;
      child.promise().root = parent.promise().root;
      return child;
    }
    void await_resume() {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Identifies a started routine; stale or empty handles are ignored by StopRoutine.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

/// What a routine waits for.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, FrameEnd };

namespace detail {

/// Suspends the current routine until the scheduler wakes it.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

}  // namespace detail

/// Waits `seconds` of scaled game time (frozen while the time scale is 0).
inline detail::WaitAwaiter Wait(double seconds) {
  return {WaitKind::ScaledSeconds, seconds};
}
/// Waits `seconds` of real time.
inline detail::WaitAwaiter WaitReal(double seconds) {
  return {WaitKind::RealSeconds, seconds};
}
/// Waits until the next frame's routine stage.
inline detail::WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0.0};
}
/// Waits until the end of the current frame, after drawing.
inline detail::WaitAwaiter FrameEnd() {
  return {WaitKind::FrameEnd, 0.0};
}

}  // namespace engine
