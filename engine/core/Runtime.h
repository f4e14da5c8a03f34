#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Runtime;
class Component;
class RoutineScheduler;

/// A part of the engine that runs inside the frame (input, physics, audio, drawing). Systems
/// are owned by their Runtime and made on first use with Runtime::System<S>().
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
  /// Order among systems within a stage, lowest first.
  virtual int Order() const { return 0; }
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

  /// The system of type S, made on first use as S(Runtime&).
  template <class S>
  S& System() {
    for (auto& entry : systems_)
      if (entry.type == std::type_index(typeid(S))) return static_cast<S&>(*entry.system);
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    AddSystem(std::type_index(typeid(S)), std::move(system));
    return ref;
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
  /// Components with per-frame calls registered now (step, frame, after-frame lists).
  int RegisteredCount(int list) const;

 private:
  friend class Lifecycle;
  friend class Component;
  friend class RoutineScheduler;
  friend struct detail::WaitAwaiter;
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<RuntimeSystem> system;
  };

  void AddSystem(std::type_index type, std::unique_ptr<RuntimeSystem> system);
  void Register(Component& component);
  void Unregister(Component& component);
  void RunList(int list, const char* callName);
  void FlushStarts();
  void CompactLists();
  void DestroyQueued();
  void RunSteps();

  RuntimeOptions options_;
  Clock clock_;
  std::vector<SystemEntry> systems_;  // declared before the scene: components may use systems
  Scene scene_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<Component*> lists_[3];  // step, frame, after-frame
  bool listDirty_[3] = {false, false, false};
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
