#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one listener of an Event; 0 is never used.
using ListenerId = std::uint64_t;

/// A typed multicast event. An invocation walks a snapshot: a listener removed during it is not
/// called afterwards in that invocation, a listener added during it is first called by the next
/// invocation. Listeners are called in the order they were added. Main thread only.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    // Destroyed by one of its own listeners: tell the running invocations, and keep the
    // callables alive until the outermost one is over (the listener running now still runs).
    Frame* outermost = nullptr;
    for (Frame* frame = frames_; frame; frame = frame->outer) {
      frame->gone = true;
      outermost = frame;
    }
    if (outermost) outermost->orphans = std::move(listeners_);
  }

  /// Adds a listener; keep the id to remove it.
  template <class F>
  ListenerId Add(F&& callback) {
    ListenerId id = ++nextId_;
    listeners_.push_back(
        std::make_unique<Listener>(Listener{id, Callback(std::forward<F>(callback))}));
    return id;
  }

  /// Removes a listener; unknown ids are ignored.
  void Remove(ListenerId id) {
    for (auto& listener : listeners_) {
      if (listener->id == id) {
        listener->id = 0;
        needsCompaction_ = true;
        break;
      }
    }
    if (!frames_) Compact();
  }

  /// Calls every listener present when the call began and not removed since. A listener may
  /// destroy the event (or its owner): the invocation ends after that listener and returns
  /// false, and the caller must not touch the event again.
  bool Invoke(Args... args) {
    Frame frame;
    frame.outer = frames_;
    frames_ = &frame;
    struct FrameGuard {
      Event* event;
      Frame& frame;
      ~FrameGuard() {
        if (frame.gone) return;
        event->frames_ = frame.outer;
        if (!event->frames_) event->Compact();
      }
    } guard{this, frame};
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Entries live in their own nodes, so a listener added meanwhile moves no callable; the
      // vector itself is read afresh every time.
      Listener& listener = *listeners_[i];
      if (listener.id == 0) continue;
      listener.callback(args...);
      if (frame.gone) return false;
    }
    return true;
  }

  /// Whether any listener is registered.
  bool HasListeners() const {
    for (const auto& listener : listeners_)
      if (listener->id != 0) return true;
    return false;
  }

  /// Number of registered listeners.
  int ListenerCount() const {
    int n = 0;
    for (const auto& listener : listeners_)
      if (listener->id != 0) ++n;
    return n;
  }

  /// Removes every listener.
  void Clear() {
    for (auto& listener : listeners_) listener->id = 0;
    needsCompaction_ = true;
    if (!frames_) Compact();
  }

 private:
  struct Listener {
    ListenerId id;
    Callback callback;
  };
  // One running invocation, on its caller's stack.
  struct Frame {
    Frame* outer = nullptr;
    bool gone = false;
    std::vector<std::unique_ptr<Listener>> orphans;
  };

  void Compact() {
    if (!needsCompaction_) return;
    std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->id == 0; });
    needsCompaction_ = false;
  }

  std::vector<std::unique_ptr<Listener>> listeners_;
  ListenerId nextId_ = 0;
  Frame* frames_ = nullptr;  // innermost running invocation
  bool needsCompaction_ = false;
};

/// Removes its listener from an event when it goes out of scope. The event must outlive it.
template <class... Args>
class ScopedListener {
 public:
  ScopedListener() = default;
  template <class F>
  ScopedListener(Event<Args...>& event, F&& callback)
      : event_(&event), id_(event.Add(std::forward<F>(callback))) {}
  ScopedListener(ScopedListener&& other) noexcept : event_(other.event_), id_(other.id_) {
    other.event_ = nullptr;
  }
  ScopedListener& operator=(ScopedListener&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = other.event_;
      id_ = other.id_;
      other.event_ = nullptr;
    }
    return *this;
  }
  ~ScopedListener() { Reset(); }

  void Reset() {
    if (event_) event_->Remove(id_);
    event_ = nullptr;
  }

 private:
  Event<Args...>* event_ = nullptr;
  ListenerId id_ = 0;
};

}  // namespace engine
