// The frame loop over a level-sized scene: 2,000 scene objects in 400 small hierarchies with
// 4,000 components besides their transforms, half of them with per-frame calls (OnFrame,
// OnStep or OnAfterFrame) and half with none. Reports nanoseconds and heap allocations per
// frame once warm; the target for allocations is 0.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "engine/core/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

constexpr int kRoots = 400;
constexpr int kChildrenPerRoot = 4;
constexpr int kWarmFrames = 120;

std::uint64_t sink = 0;

class Idle : public engine::Component {
 public:
  void OnCreate() override { ++sink; }
};

class FrameTicker : public engine::Component {
 public:
  explicit FrameTicker(bool moves) : moves_(moves) {}
  void OnFrame() override {
    ++sink;
    if (!moves_) return;
    // Moving dirties the children below; reading the world position recomputes the chain.
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3(0.0f, 0.0f, GetClock().Delta()));
    benchmark::DoNotOptimize(t.Position());
  }

 private:
  bool moves_;
};

class StepTicker : public engine::Component {
 public:
  void OnStep() override { ++sink; }
};

class AfterTicker : public engine::Component {
 public:
  void OnAfterFrame() override { ++sink; }
};

engine::Routine Pulse(engine::detail::WaitAwaiter wait) {
  for (;;) {
    ++sink;
    co_await wait;
  }
}

// Every object gets one idle component and one with a per-frame call: three in five call
// OnFrame, one in five OnStep, one in five OnAfterFrame.
void BuildScene(bool moving, bool routines) {
  int index = 0;
  auto populate = [&](engine::SceneObject& object) {
    object.Add<Idle>();
    engine::Component* ticker = nullptr;
    switch (index % 5) {
      case 0:
        ticker = object.Add<StepTicker>();
        break;
      case 1:
        ticker = object.Add<AfterTicker>();
        break;
      default:
        ticker = object.Add<FrameTicker>(moving);
        break;
    }
    if (routines && index % 2 == 0)
      ticker->StartRoutine(Pulse(index % 4 == 0 ? engine::NextFrame() : engine::Wait(0.1)));
    ++index;
  };
  for (int r = 0; r < kRoots; ++r) {
    engine::SceneObject* root = engine::SceneObject::Create("root");
    populate(*root);
    engine::SceneObject* parent = root;
    for (int c = 0; c < kChildrenPerRoot; ++c) {
      // Alternate siblings and deeper chains, as levels mix both.
      engine::SceneObject* child = engine::SceneObject::Create("child", parent);
      populate(*child);
      if (c % 2 == 0) parent = child;
    }
  }
}

void RunFrames(benchmark::State& state, bool moving, bool routines) {
  engine::Runtime runtime;
  BuildScene(moving, routines);
  runtime.RunFrames(kWarmFrames);

  const std::uint64_t allocationsBefore = engine::AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) runtime.Frame();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const std::uint64_t allocations = engine::AllocationCount() - allocationsBefore;

  const double nanoseconds =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
  state.counters["ns_per_frame"] =
      benchmark::Counter(nanoseconds, benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(sink);
}

void BM_FrameLoop(benchmark::State& state) {
  RunFrames(state, false, false);
}
void BM_FrameLoopMovingTransforms(benchmark::State& state) {
  RunFrames(state, true, false);
}
void BM_FrameLoopWithRoutines(benchmark::State& state) {
  RunFrames(state, false, true);
}

}  // namespace

BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoopMovingTransforms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoopWithRoutines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
