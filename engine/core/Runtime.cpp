#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

thread_local std::vector<Runtime*> runtimeStack;

std::int64_t SteadyTicks() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Step accumulation adds up in floating point; a step due "now" must not slip a frame.
constexpr double kStepSlack = 1e-7;

// Keeps `runtime` current for the duration of a frame.
struct CurrentScope {
  explicit CurrentScope(Runtime* runtime) { runtimeStack.push_back(runtime); }
  ~CurrentScope() { runtimeStack.pop_back(); }
};

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(options),
      scene_(this),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      stepCalls_{"OnStep", kCallStep, &Component::OnStep},
      frameCalls_{"OnFrame", kCallFrame, &Component::OnFrame},
      afterFrameCalls_{"OnAfterFrame", kCallAfterFrame, &Component::OnAfterFrame} {
  runtimeStack.push_back(this);
  realStartTicks_ = SteadyTicks();
  pendingStarts_.reserve(256);
  destroyQueue_.reserve(64);
  destroyBatch_.reserve(64);
}

Runtime::~Runtime() {
  {
    CurrentScope scope(this);
    scene_.Clear();
  }
  std::erase(runtimeStack, this);
}

Runtime* Runtime::Current() {
  return runtimeStack.empty() ? nullptr : runtimeStack.back();
}

Runtime& Runtime::Require() {
  Runtime* runtime = Current();
  if (!runtime) throw std::logic_error("no engine runtime exists");
  return *runtime;
}

void Runtime::AddSystem(std::type_index type, SystemPlace place,
                        std::unique_ptr<RuntimeSystem> system) {
  // After every system at the same place or before it: the list stays in frame order.
  const auto at =
      std::upper_bound(systems_.begin(), systems_.end(), place,
                       [](SystemPlace p, const SystemEntry& entry) { return p < entry.place; });
  systems_.insert(at, SystemEntry{type, place, std::move(system)});
}

void Runtime::Register(Component& c) {
  if (c.calls_ & stepCalls_.flag) stepCalls_.members.Add(c);
  if (c.calls_ & frameCalls_.flag) frameCalls_.members.Add(c);
  if (c.calls_ & afterFrameCalls_.flag) afterFrameCalls_.members.Add(c);
  if (!c.started_) {
    if (c.calls_ & kCallStart) {
      if (c.startSlot_ < 0) {
        c.startSlot_ = static_cast<std::int32_t>(pendingStarts_.size());
        pendingStarts_.push_back(&c);
      }
    } else {
      c.started_ = true;
    }
  }
}

void Runtime::Unregister(Component& c) {
  stepCalls_.members.Remove(c);
  frameCalls_.members.Remove(c);
  afterFrameCalls_.members.Remove(c);
  if (c.startSlot_ >= 0) {
    pendingStarts_[c.startSlot_] = nullptr;
    c.startSlot_ = -1;
  }
}

int Runtime::RegisteredCount(CallList list) const {
  switch (list) {
    case CallList::STEP:
      return stepCalls_.members.Count();
    case CallList::FRAME:
      return frameCalls_.members.Count();
    case CallList::AFTER_FRAME:
      return afterFrameCalls_.members.Count();
  }
  return 0;
}

void Runtime::CompactLists() {
  stepCalls_.members.Compact();
  frameCalls_.members.Compact();
  afterFrameCalls_.members.Compact();
}

void Runtime::FlushStarts() {
  // OnStart may enable further components; they join the end of the list and start too.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (!c) continue;
    pendingStarts_[i] = nullptr;
    c->startSlot_ = -1;
    c->started_ = true;
    Lifecycle::Guarded(*c, "OnStart", [c] { c->OnStart(); });
  }
  pendingStarts_.clear();
}

template <int Component::*slot>
void Runtime::Run(Calls<slot>& calls) {
  // A component enabled since the last list ran (in OnFrame, say) starts before its first
  // OnStep, OnFrame or OnAfterFrame, whichever comes first.
  FlushStarts();
  // Components that join while the list runs are called from the next run on.
  const std::size_t count = calls.members.Size();
  const auto call = calls.call;
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = calls.members.At(i);
    if (!c) continue;
    Lifecycle::Guarded(*c, calls.name, [c, call] { (c->*call)(); });
  }
  CompactLists();
}

void Runtime::RunSteps() {
  const double step = clock_.stepLength;
  if (!(step > 0.0)) return;
  // The frame's delta is already capped, so the accumulator only carries what is left of a
  // step: the step clock trails the frame clock by less than one step, always.
  clock_.accumulator_ += clock_.frameDelta_;
  while (clock_.accumulator_ + kStepSlack >= step) {
    clock_.accumulator_ -= step;
    clock_.stepNow_ += step;
    clock_.inStep_ = true;
    Run(stepCalls_);
    for (auto& entry : systems_) entry.system->Step(clock_.stepLength);
    clock_.inStep_ = false;
  }
  if (clock_.accumulator_ < 0.0) clock_.accumulator_ = 0.0;
}

void Runtime::Frame() {
  CurrentScope scope(this);
  inFrame_ = true;

  // Clocks.
  double realDelta = options_.fixedFrameDelta;
  if (!(realDelta > 0.0)) {
    const double realNow = static_cast<double>(SteadyTicks() - realStartTicks_) * 1e-9;
    realDelta = clock_.frame_ == 0 ? 0.0 : realNow - clock_.realNow_;
    clock_.realNow_ = realNow;
  } else {
    clock_.realNow_ += realDelta;
  }
  clock_.frame_ += 1;
  clock_.realDelta_ = static_cast<float>(realDelta);
  // A long frame (a hitch, a breakpoint) counts as the most step time a frame runs, so the
  // frame clock and the step clock move together; a step longer than that still runs, once.
  double scaled = realDelta * std::max(0.0f, clock_.scale) * std::max(0.0f, clock_.debugScale);
  scaled = std::min(scaled, std::max(static_cast<double>(clock_.maxStepTime),
                                     static_cast<double>(clock_.stepLength)));
  clock_.frameDelta_ = static_cast<float>(scaled);
  clock_.frameNow_ += scaled;

  // 1. Input.
  for (auto& entry : systems_) entry.system->BeginFrame();
  // 2. Physics steps.
  RunSteps();
  // 3. OnStart (also run before every list), OnFrame.
  FlushStarts();
  Run(frameCalls_);
  // 4. Routines.
  routines_->ResumeTimed();
  // 5. OnAfterFrame.
  Run(afterFrameCalls_);
  // 6. Animation, audio, UI, drawing.
  for (auto& entry : systems_) entry.system->Advance(clock_.frameDelta_);
  for (auto& entry : systems_) entry.system->Draw();
  // 7. Routines waiting for the frame's end.
  routines_->ResumeFrameEnd();
  // 8. Destruction.
  DestroyQueued();

  inFrame_ = false;
}

void Runtime::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Runtime::QueueDestroy(Object* object) {
  destroyQueue_.emplace_back(object);
}

void Runtime::DestroyQueued() {
  // OnDestroyed may destroy more; a few rounds take those too.
  for (int round = 0; round < 8 && !destroyQueue_.empty(); ++round) {
    destroyBatch_.swap(destroyQueue_);
    for (auto& ref : destroyBatch_)
      if (Object* object = ref.TryGet()) DestroyNow(object);
    destroyBatch_.clear();
  }
}

void Runtime::SendAppPaused(bool paused) {
  std::vector<Component*> all;
  scene_.FindAll(all);
  for (Component* c : all)
    if (c->ActiveAndEnabled())
      Lifecycle::Guarded(*c, "OnAppPaused", [&] { c->OnAppPaused(paused); });
}

void Runtime::SendAppFocused(bool focused) {
  std::vector<Component*> all;
  scene_.FindAll(all);
  for (Component* c : all)
    if (c->ActiveAndEnabled())
      Lifecycle::Guarded(*c, "OnAppFocused", [&] { c->OnAppFocused(focused); });
}

void Runtime::SendAppQuit() {
  std::vector<Component*> all;
  scene_.FindAll(all);
  for (Component* c : all)
    if (c->ActiveAndEnabled()) Lifecycle::Guarded(*c, "OnAppQuit", [&] { c->OnAppQuit(); });
}

void Destroy(Object* object) {
  if (!object || object->markedForDestruction_) return;
  Scene* scene = nullptr;
  if (auto* so = dynamic_cast<SceneObject*>(object))
    scene = &so->GetScene();
  else if (auto* c = dynamic_cast<Component*>(object))
    scene = &c->Owner().GetScene();
  if (!scene) {
    Log::Warning("Only scene objects and components can be destroyed", object);
    return;
  }
  if (!scene->IsLive()) {
    DestroyNow(object);
    return;
  }
  object->markedForDestruction_ = true;
  scene->GetRuntime()->QueueDestroy(object);
}

void DestroyNow(Object* object) {
  if (!object) return;
  if (auto* so = dynamic_cast<SceneObject*>(object)) {
    Lifecycle::DestroyObject(*so);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Lifecycle::DestroyComponent(*c);
  } else {
    Log::Warning("Only scene objects and components can be destroyed", object);
  }
}

}  // namespace engine
