// The input stage of a frame: a two-finger drag with key presses, read from a script.
// "allocs_per_frame" must stay 0 once warm.

#include <benchmark/benchmark.h>

#include "engine/core/AllocCounter.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

// Scripts touches and keys ahead of time in 64-frame blocks, then runs only the input stage, one
// BeginFrame per iteration, and divides the heap allocations counted across the measured loop by
// the frames it ran.
static void BM_InputFrame(benchmark::State& state) {
  constexpr int kFrames = 1 << 16;
  engine::Runtime runtime;
  engine::InputSystem& input = runtime.System<engine::InputSystem>();
  auto& script = input.EmplaceSource<engine::ScriptedInputSource>();
  for (int start = 0; start < kFrames; start += 64) {
    script.Drag(start, {100, 100}, {600, 900}, 40, 10);
    script.TouchDown(start + 2, 1, {500, 500});
    script.TouchMove(start + 20, 1, {520, 480});
    script.TouchUp(start + 30, 1, {520, 480});
    script.KeyDown(start + 5, engine::Key::R);
    script.KeyUp(start + 5, engine::Key::R);
  }
  for (int i = 0; i < 128; ++i) input.BeginFrame();  // warm
  long frames = 0;
  const std::uint64_t before = engine::AllocationCount();
  for (auto _ : state) {
    input.BeginFrame();
    benchmark::DoNotOptimize(input.TouchCount());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::AllocationCount() - before) / static_cast<double>(frames);
}
// The iteration count is fixed because the script is finite: 128 warm frames plus 60,000 measured
// ones make 60,128, inside the 65,536 frames scripted.
BENCHMARK(BM_InputFrame)->Iterations(60000);

BENCHMARK_MAIN();
