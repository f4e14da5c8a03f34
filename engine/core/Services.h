#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// The process-wide state of one session of the game, in one owned place: the app flags, the
/// screen, the native bridge, the shared preferences and assets, the session's content checks,
/// the layers, the shared random generator, the log, the fonts, and what the toolkit and the
/// device layer keep. Each of those services keeps its state as one type of its own file, made
/// here on first use, so lower parts of the engine never name the upper ones and the layers
/// above add their state from above; the services' static entry points (App::Authoring(),
/// Log::Info(), …) read and write the current object's.
///
/// A session makes one at its start and keeps it for its run; a test makes a fresh one, so it
/// starts from a fresh process's values whatever the tests before it did. Objects nest: the
/// newest one alive is current, and when it goes the one before it is current again. Where none
/// was made (static initialisers, tools), a default of the process serves. Main thread only.
class Services {
 public:
  /// A fresh set: every service as in a fresh process. Current until it goes or a newer one is
  /// made.
  Services();
  /// Destroys the states in the reverse order of their making; the object stays current while
  /// they go, so one state's destructor may use another's.
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  /// The newest services object alive, else the process's default one.
  static Services& Current();

  /// This object's state of type S, made by S's default constructor on first use.
  template <class S>
  S& Get() {
    const std::size_t index = IndexOf<S>();
    if (index < slots_.size() && slots_[index].state) return *static_cast<S*>(slots_[index].state);
    return *static_cast<S*>(Make(
        index, []() -> void* { return new S(); },
        [](void* state) { delete static_cast<S*>(state); }));
  }
  /// Current().Get<S>(): the state a service's static entry point works on.
  template <class S>
  static S& Of() {
    return Current().Get<S>();
  }

 private:
  struct ProcessDefault {};
  explicit Services(ProcessDefault);

  struct Slot {
    void* state = nullptr;
    void (*destroy)(void*) = nullptr;
  };

  // A small number per state type, the same for the whole run.
  static std::size_t NextIndex();
  template <class S>
  static std::size_t IndexOf() {
    static const std::size_t index = NextIndex();
    return index;
  }
  void* Make(std::size_t index, void* (*make)(), void (*destroy)(void*));

  std::vector<Slot> slots_;        // by state type's index
  std::vector<std::size_t> made_;  // indices in the order the states were made
  Services* previous_ = nullptr;   // current before this one was made
  bool listed_ = false;            // in the chain of current objects
};

}  // namespace engine
