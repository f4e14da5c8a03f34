// Cost of the toolkit's scene helpers once warm, on the demo scenes of the game's content:
// a pooled copy carrying a spawner given back and taken again (its spawner respawns its own
// copy), and a frame of the services scene (pause countdown, frame-rate text, a placeholder
// ad on screen). Reports allocs_per_respawn, ns_per_respawn and allocs_per_frame; the
// targets are no allocation.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/AllocCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/utils/PauseController.h"

namespace {

using Varn::LumoToolkit::Pooling::PoolsManager;

void BM_PooledSpawnerRespawn(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Runtime runtime;
  engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
  db.LoadScene("scenes/demo/Spawners.scene.json", runtime.GetScene());
  auto* turret = db.LoadTemplate<engine::Transform>("templates/demo/Turret.template.json");
  engine::SceneObject* holder = engine::SceneObject::Create("Holder");
  const engine::Quat none(0.0f, 0.0f, 0.0f, 0.0f);
  auto cycle = [&] {
    engine::Transform* copy = PoolsManager::InstantiatePrefab(turret, &holder->GetTransform(),
                                                              engine::Vec3(0.0f), none, true);
    PoolsManager::ReleaseObject(&copy->Owner());
  };
  for (int i = 0; i < 8; ++i) cycle();
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = engine::AllocationCount();
    cycle();
    allocations += engine::AllocationCount() - before;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["allocs_per_respawn"] = static_cast<double>(allocations) / n;
  state.counters["ns_per_respawn"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_PooledSpawnerRespawn);

void BM_ServicesFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Runtime runtime;
  engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
  db.LoadScene("scenes/demo/Services.scene.json", runtime.GetScene());
  auto* pause = runtime.GetScene().FindFirst<Varn::LumoToolkit::PauseController>();
  pause->StartGame();
  pause->Pause();
  pause->Resume();
  runtime.GetScene()
      .FindRoot("Services")
      ->FindChild("Ads")
      ->Get<Varn::LumoToolkit::Ads::AdsController>()
      ->ShowRewardedAd(nullptr);
  runtime.RunFrames(400);  // past the placeholder's countdown, whose digits are laid out anew
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = engine::AllocationCount();
    runtime.Frame();
    allocations += engine::AllocationCount() - before;
    if (!pause->Resuming()) {
      state.PauseTiming();
      pause->Pause();
      pause->Resume();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ServicesFrame);

}  // namespace

BENCHMARK_MAIN();
