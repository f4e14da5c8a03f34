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

constexpr const char* kCallNames[3] = {"OnStep", "OnFrame", "OnAfterFrame"};
constexpr std::uint32_t kListCalls[3] = {kCallStep, kCallFrame, kCallAfterFrame};

// Keeps `runtime` current for the duration of a frame.
struct CurrentScope {
  explicit CurrentScope(Runtime* runtime) { runtimeStack.push_back(runtime); }
  ~CurrentScope() { runtimeStack.pop_back(); }
};

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(options), scene_(this), routines_(std::make_unique<RoutineScheduler>(*this)) {
  runtimeStack.push_back(this);
  realStartTicks_ = SteadyTicks();
  for (auto& list : lists_) list.reserve(256);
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

void Runtime::AddSystem(std::type_index type, std::unique_ptr<RuntimeSystem> system) {
  systems_.push_back({type, std::move(system)});
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const SystemEntry& a, const SystemEntry& b) {
                     return a.system->Order() < b.system->Order();
                   });
}

void Runtime::Register(Component& c) {
  for (int k = 0; k < 3; ++k) {
    if ((c.calls_ & kListCalls[k]) && c.listSlots_[k] < 0) {
      c.listSlots_[k] = static_cast<std::int32_t>(lists_[k].size());
      lists_[k].push_back(&c);
    }
  }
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
  for (int k = 0; k < 3; ++k) {
    if (c.listSlots_[k] >= 0) {
      lists_[k][c.listSlots_[k]] = nullptr;
      c.listSlots_[k] = -1;
      listDirty_[k] = true;
    }
  }
  if (c.startSlot_ >= 0) {
    pendingStarts_[c.startSlot_] = nullptr;
    c.startSlot_ = -1;
  }
}

int Runtime::RegisteredCount(int list) const {
  return static_cast<int>(std::count_if(lists_[list].begin(), lists_[list].end(),
                                        [](const Component* c) { return c != nullptr; }));
}

void Runtime::CompactLists() {
  for (int k = 0; k < 3; ++k) {
    if (!listDirty_[k]) continue;
    auto& list = lists_[k];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->listSlots_[k] = static_cast<std::int32_t>(out);
      list[out++] = list[i];
    }
    list.resize(out);
    listDirty_[k] = false;
  }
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

void Runtime::RunList(int k, const char* callName) {
  // A component enabled since the last list ran (in OnFrame, say) starts before its first
  // OnStep, OnFrame or OnAfterFrame, whichever comes first.
  FlushStarts();
  auto& list = lists_[k];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c) continue;
    switch (k) {
      case 0:
        Lifecycle::Guarded(*c, callName, [c] { c->OnStep(); });
        break;
      case 1:
        Lifecycle::Guarded(*c, callName, [c] { c->OnFrame(); });
        break;
      default:
        Lifecycle::Guarded(*c, callName, [c] { c->OnAfterFrame(); });
        break;
    }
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
    RunList(0, kCallNames[0]);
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
  RunList(1, kCallNames[1]);
  // 4. Routines.
  routines_->ResumeTimed();
  // 5. OnAfterFrame.
  RunList(2, kCallNames[2]);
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
