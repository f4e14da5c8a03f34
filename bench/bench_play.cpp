// Headless play of the game's own content at 60 frames a second.
//
// BM_PlaySteady: 100 enemies walking at the rig from a ring around it while the finger is held
// down and the weapon fires every physics step; ten of them die into ragdolls along the way,
// one a second. Reports us_per_frame, allocs_per_frame over the frames without a death (the
// target is 0) and allocs_per_step_dying over the frames in which a ragdoll begins (at most 1).
// The autopilot's view test looks at the scene before every frame: view_us_per_frame and
// view_allocs_per_frame (the target is 0), with view_seen the enemies it saw on average.
//
// BM_AutopilotLevel1: the autopilot plays level 1 from warm-up to its end; sim_speed_x is game
// seconds per wall-clock second (the target is 200 or more).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/AutopilotView.h"
#include "app/GameSession.h"
#include "bench/AllocCounter.h"
#include "engine/assets/Clone.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/App.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Random.h"
#include "game/enemies/AI.h"
#include "game/enemies/HitTarget.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/player/Player.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 100;
constexpr int kDeaths = 10;
constexpr int kFramesBetweenDeaths = 60;
constexpr int kWarmFrames = 120;

double Microseconds(Clock::duration d) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) /
         1000.0;
}

app::GameSession& LoadedSession(std::unique_ptr<app::GameSession>& session) {
  engine::AudioSystem::SetNullDeviceDefault(true);  // headless: no sound card
  // Fresh progress, kept out of the player's data folder. Every coin won is saved at once, with
  // an fsync: in memory (tmpfs, where there is one) the figures are the game's, not the disk's.
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  const auto data = base / "puffball-bench-play";
  std::filesystem::remove_all(data);
  engine::App::SetDataFolder(data);
  engine::Random::Seed(7);
  session = std::make_unique<app::GameSession>();
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  if (!session->Load(options)) throw std::runtime_error(session->Error());
  return *session;
}

void BM_PlaySteady(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::NativeBridge::SetRumbleHandler(nullptr);
  std::unique_ptr<app::GameSession> owner;
  app::GameSession& session = LoadedSession(owner);
  engine::Runtime& runtime = session.GetRuntime();
  CoreController& core = session.Core();
  CoreDef& def = *core.def;
  def.weaponDef.cooldown = 0.0f;  // a shot every step
  def.targetDef.walkSpeed = 0.25f;
  def.player.playerMoveSpeed = 0.0f;  // the rig holds its ground: no section changes
  def.targetDef.maxTargetDistance = 100.0f;
  runtime.Frame();  // the app controller starts and warms up the first level
  Player& rig = *core.CurrentPlayer();

  // The ring: 100 enemies 12 to 20 m around the rig, in play in the current section, and no
  // others: the level's own would die under the beam and make the frames unsteady.
  for (const auto& ref : core.AllEnemies())
    if (AI* own = ref.TryGet()) engine::DestroyNow(&own->Owner());
  Section& section = *core.CurrentSection();
  std::vector<AI*> enemies;
  for (int i = 0; i < kEnemies; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
    const float radius = 12.0f + 8.0f * static_cast<float>(i % 5) / 4.0f;
    AI* enemy = engine::Clone(def.targetDef.dollPrefab.Get(), &section.Owner());
    enemy->GetTransform().SetPosition(
        engine::Vec3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius));
    enemy->target = &rig.GetTransform();
    enemies.push_back(enemy);
  }
  session.App().Go();
  for (AI* enemy : enemies) {
    enemy->ActiveAI(true);
    enemy->StartSection(&section, &rig);
  }
  // The finger goes down and stays there: the weapon fires at whatever is ahead.
  auto& finger = runtime.System<engine::Input>().EmplaceSource<engine::ScriptedInputSource>();
  finger.Press(engine::Vec2(540, 960));
  runtime.RunFrames(kWarmFrames);

  app::AutopilotView view(runtime);
  double viewMicroseconds = 0.0;
  std::uint64_t viewAllocations = 0;
  std::size_t viewSeen = 0;
  double steadyMicroseconds = 0.0;
  std::uint64_t steadyAllocations = 0;
  std::int64_t steadyFrames = 0;
  std::uint64_t dyingAllocations = 0;
  std::int64_t dyingSteps = 0;
  int frame = 0;
  int died = 0;
  for (auto _ : state) {
    AI* dying = nullptr;
    if (++frame % kFramesBetweenDeaths == 0 && died < kDeaths) dying = enemies[died++ * 7];
    const std::uint64_t beforeLook = bench::AllocationCount();
    const auto looking = Clock::now();
    view.Look();
    viewMicroseconds += Microseconds(Clock::now() - looking);
    viewAllocations += bench::AllocationCount() - beforeLook;
    viewSeen += view.Seen().size();
    const engine::Clock& clock = runtime.GetClock();
    const double before = clock.FrameNow();
    const std::uint64_t allocations = bench::AllocationCount();
    const auto start = Clock::now();
    if (dying) dying->DieNow(dying->topBody.Get());
    runtime.Frame();
    const double elapsed = Microseconds(Clock::now() - start);
    const std::uint64_t made = bench::AllocationCount() - allocations;
    if (dying) {
      dyingAllocations += made;
      dyingSteps += std::lround((clock.FrameNow() - before) / clock.stepLength);
    } else {
      steadyMicroseconds += elapsed;
      steadyAllocations += made;
      ++steadyFrames;
    }
  }
  if (rig.Dead()) state.SkipWithError("the rig was killed during the run");
  const double frames = static_cast<double>(std::max<std::int64_t>(1, steadyFrames));
  state.counters["us_per_frame"] = steadyMicroseconds / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / frames;
  state.counters["allocs_per_step_dying"] =
      dyingSteps > 0 ? static_cast<double>(dyingAllocations) / static_cast<double>(dyingSteps)
                     : 0.0;
  state.counters["ragdolls"] = died;
  const double looks = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["view_us_per_frame"] = viewMicroseconds / looks;
  state.counters["view_allocs_per_frame"] = static_cast<double>(viewAllocations) / looks;
  state.counters["view_seen"] = static_cast<double>(viewSeen) / looks;
}

void BM_AutopilotLevel1(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::NativeBridge::SetRumbleHandler(nullptr);
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<app::GameSession> owner;
    app::GameSession& session = LoadedSession(owner);
    app::Autopilot pilot(session.GetRuntime(), session.Core());
    session.GetRuntime().Frame();  // the app controller warms up the first level
    state.ResumeTiming();
    const auto start = Clock::now();
    const app::LevelResult result =
        app::PlayLevel(session.GetRuntime(), session.App(), &pilot, 60 * 600);
    wallSeconds += Microseconds(Clock::now() - start) / 1e6;
    gameSeconds += result.seconds;
    won += result.won ? 1 : 0;
    state.PauseTiming();
    owner.reset();
    state.ResumeTiming();
  }
  state.counters["sim_speed_x"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PlaySteady)
    ->Iterations(kDeaths* kFramesBetweenDeaths + 300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutopilotLevel1)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
