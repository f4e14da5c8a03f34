// Warm-up of a seven-section level with 20 enemies, built from the game's own content: the
// first warm-up in a freshly loaded scene, and a repeat of the same level (the retry after a
// game over). Reports microseconds and heap allocations per warm-up; the targets are 5 ms for
// the first and 2 ms for a repeat. The repeat also runs the frame that ends with the previous
// level's destruction, reported apart as us_per_teardown_frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "game/flow/CoreController.h"
#include "game/level/Section.h"

namespace {

// Start (1 enemy) + these five (3, 3, 3, 4, 4) + Finish (2): seven sections, 20 enemies.
const char* const kMiddle[] = {"S1_Stairs", "S1_TurnRight", "S2_TurnLeft", "S2_Dip", "S2_Plaza"};
constexpr std::size_t kEnemies = 20;

struct Game {
  Game() : db(PUFFBALL_SOURCE_ASSETS) {
    engine::Random::Seed(7);
    db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
    core = runtime.GetScene().FindFirst<CoreController>();
    for (const char* name : kMiddle)
      middle.emplace_back(
          db.LoadTemplate<Section>(std::string("templates/sections/") + name + ".template.json"));
  }

  void Warmup() {
    core->debugForcedLevel = middle;
    core->Warmup(0);
  }

  engine::Runtime runtime;
  engine::AssetDatabase db;
  CoreController* core = nullptr;
  std::vector<engine::Ref<Section>> middle;
};

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) /
         1000.0;
}

void Report(benchmark::State& state, double microseconds, std::uint64_t allocations) {
  state.counters["us_per_warmup"] =
      benchmark::Counter(microseconds, benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_warmup"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_WarmupFirst(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  double microseconds = 0.0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    state.ResumeTiming();
    const std::uint64_t before = engine::AllocationCount();
    const auto start = Clock::now();
    game->Warmup();
    microseconds += Microseconds(Clock::now() - start);
    allocations += engine::AllocationCount() - before;
    state.PauseTiming();
    if (game->core->AllEnemies().size() != kEnemies) state.SkipWithError("wrong enemy count");
    game.reset();
    state.ResumeTiming();
  }
  Report(state, microseconds, allocations);
}

void BM_WarmupRepeat(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  Game game;
  for (int i = 0; i < 3; ++i) {
    game.Warmup();
    game.runtime.Frame();
  }
  double microseconds = 0.0;
  double teardown = 0.0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = engine::AllocationCount();
    auto start = Clock::now();
    game.Warmup();
    microseconds += Microseconds(Clock::now() - start);
    allocations += engine::AllocationCount() - before;
    start = Clock::now();
    game.runtime.Frame();
    teardown += Microseconds(Clock::now() - start);
  }
  if (game.core->AllEnemies().size() != kEnemies) state.SkipWithError("wrong enemy count");
  Report(state, microseconds, allocations);
  state.counters["us_per_teardown_frame"] =
      benchmark::Counter(teardown, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_WarmupFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarmupRepeat)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
