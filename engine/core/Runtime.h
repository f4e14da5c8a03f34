#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SlotList.h"

namespace engine {

class Runtime;
class Component;
class RoutineScheduler;

/// The runtime's systems in the order each stage of the frame calls them: the frame's one list
/// of systems. A system names its place with a `static constexpr SystemPlace kPlace`; one
/// without comes at OTHER. Systems at one place run in the order they were made.
enum class SystemPlace : std::uint8_t {
  FRAME_TIMING,  ///< the inspector's frame probe, which counts the frame's steps
  INPUT,         ///< this frame's touches, keys and pointer from the input source
  POINTER,       ///< the UI's pointer input, from this frame's touches
  PHYSICS,       ///< the physics world: a simulation step after every OnStep
  ANIMATION,     ///< animators and particles
  AUDIO,         ///< sound sources and the listener, after what moves them
  OTHER,         ///< systems without a place of their own (debug lines, tests' systems)
  UI_LAYOUT,     ///< canvases, laid out once everything has moved
  DRAWING,       ///< the renderer, last
};

/// A part of the engine that runs inside the frame (input, physics, audio, drawing). Systems
/// are owned by their Runtime, made on first use with Runtime::System<S>() and called in the
/// order of their SystemPlace.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  /// Frame stage 1: read input.
  virtual void BeginFrame() {}
  /// Frame stage 2, once per physics step after OnStep on all components; `stepLength` seconds.
  virtual void Step(float stepLength) { (void)stepLength; }
  /// Frame stage 6: advance animation, particles, audio, UI layout by the scaled `delta`.
  virtual void Advance(float delta) { (void)delta; }
  /// Frame stage 6, windowed runs: draw.
  virtual void Draw() {}
};

/// How a runtime keeps time.
struct RuntimeOptions {
  /// Seconds advanced per frame; 0 follows the real clock (windowed runs).
  double fixedFrameDelta = 1.0 / 60.0;
  /// Authoring mode: debug keys and drawing (the command line's --editor).
  bool authoring = false;
};

/// Owns a scene, its clock, its systems and the routines of its components, and runs frames:
/// input; physics steps (OnStep, then the systems' Step); OnStart for new components and
/// OnFrame; routines whose wait is over; OnAfterFrame; systems' Advance and Draw; routines
/// waiting for the frame's end; objects marked for destruction go. A component enabled
/// mid-frame gets OnStart before whichever of its OnStep, OnFrame, OnAfterFrame comes first.
/// Several can exist at once.
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime running a frame now, else the most recently made one still alive, else null.
  static Runtime* Current();
  /// Current(), throwing std::logic_error when there is none.
  static Runtime& Require();

  Scene& GetScene() { return scene_; }
  Clock& GetClock() { return clock_; }
  const RuntimeOptions& Options() const { return options_; }
  /// Authoring mode (debug keys, drawing, OnEdited); whether a scene plays is App::Playing.
  bool Authoring() const { return options_.authoring; }

  /// Runs one frame.
  void Frame();
  /// Runs `count` frames.
  void RunFrames(int count);
  /// Runs frames until `done()` or `maxFrames`; returns whether `done()` became true.
  template <class F>
  bool RunUntil(F&& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  /// Whether a frame is running.
  bool InFrame() const { return inFrame_; }

  /// The system of type S, made on first use as S(Runtime&) and put at its place.
  template <class S>
  S& System() {
    for (auto& entry : systems_)
      if (entry.type == std::type_index(typeid(S))) return static_cast<S&>(*entry.system);
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    AddSystem(std::type_index(typeid(S)), PlaceOf<S>(), std::move(system));
    return ref;
  }
  /// Where the frame calls a system of type S.
  template <class S>
  static constexpr SystemPlace PlaceOf() {
    if constexpr (requires { S::kPlace; })
      return S::kPlace;
    else
      return SystemPlace::OTHER;
  }
  /// The system of type S, or null when none was made.
  template <class S>
  S* FindSystem() const {
    for (auto& entry : systems_)
      if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(entry.system.get());
    return nullptr;
  }

  /// Sends OnAppPaused / OnAppFocused / OnAppQuit to every active and enabled component.
  void SendAppPaused(bool paused);
  void SendAppFocused(bool focused);
  void SendAppQuit();

  /// Queues `object` for destruction at the end of the frame.
  void QueueDestroy(Object* object);

  /// The routines of this runtime's components.
  RoutineScheduler& Routines() { return *routines_; }
  /// The per-frame calls a component may take, each with a list of the components that do.
  enum class CallList { STEP, FRAME, AFTER_FRAME };
  /// Components registered now for the calls of `list`.
  int RegisteredCount(CallList list) const;

 private:
  friend class Lifecycle;
  friend class Component;
  friend class RoutineScheduler;
  friend struct detail::WaitAwaiter;
  struct SystemEntry {
    std::type_index type;
    SystemPlace place;
    std::unique_ptr<RuntimeSystem> system;
  };
  // The components that take one per-frame call, in the order they joined; members leave by
  // nulling their slot and the gaps close after the list has run.
  template <int Component::*slot>
  struct Calls {
    const char* name;           // "OnStep", for errors
    std::uint32_t flag;         // kCallStep, …: which components join
    void (Component::*call)();  // the call the list makes
    SlotList<Component, slot> members{256};
  };

  void AddSystem(std::type_index type, SystemPlace place, std::unique_ptr<RuntimeSystem> system);
  void Register(Component& component);
  void Unregister(Component& component);
  template <int Component::*slot>
  void Run(Calls<slot>& calls);
  void FlushStarts();
  void CompactLists();
  void DestroyQueued();
  void RunSteps();

  RuntimeOptions options_;
  Clock clock_;
  std::vector<SystemEntry> systems_;  // declared before the scene: components may use systems
  Scene scene_;
  std::unique_ptr<RoutineScheduler> routines_;
  Calls<&Component::stepSlot_> stepCalls_;
  Calls<&Component::frameSlot_> frameCalls_;
  Calls<&Component::afterFrameSlot_> afterFrameCalls_;
  std::vector<Component*> pendingStarts_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> destroyBatch_;
  bool inFrame_ = false;
  std::int64_t realStartTicks_ = 0;
};

/// The current runtime's scene clock; see Runtime::Current.
inline Clock& Clock::Current() {
  return Runtime::Require().GetClock();
}

}  // namespace engine
