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
    if (depth_ == 0) Compact();
  }

  /// Calls every listener present when the call began and not removed since.
  void Invoke(Args... args) {
    const std::size_t count = listeners_.size();
    ++depth_;
    struct DepthGuard {
      Event* event;
      ~DepthGuard() {
        if (--event->depth_ == 0) event->Compact();
      }
    } guard{this};
    for (std::size_t i = 0; i < count; ++i) {
      // Entries live in their own nodes, so a listener added meanwhile moves no callable; the
      // vector itself is read afresh every time.
      Listener& listener = *listeners_[i];
      if (listener.id != 0) listener.callback(args...);
    }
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
    if (depth_ == 0) Compact();
  }

 private:
  struct Listener {
    ListenerId id;
    Callback callback;
  };

  void Compact() {
    if (!needsCompaction_) return;
    std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->id == 0; });
    needsCompaction_ = false;
  }

  std::vector<std::unique_ptr<Listener>> listeners_;
  ListenerId nextId_ = 0;
  int depth_ = 0;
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
