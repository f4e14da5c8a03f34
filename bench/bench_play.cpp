// Headless play of the game's own content at 60 frames a second.
//
// BM_PlaySteady: 100 enemies walking at the rig from a ring around it while the finger is held
// down and the weapon fires every physics step; ten of them die into ragdolls along the way,
// one a second. Reports us_per_frame, allocs_per_frame over the frames without a death (the
// target is 0) and allocs_per_step_dying over the frames in which a ragdoll begins (at most 1).
// The autopilot's view test looks at the scene before every frame: view_us_per_frame and
// view_allocs_per_frame (the target is 0), with view_seen the enemies it saw on average.
//
// BM_PlayScale/N: the same play with N enemies (10 to 1,000, and none of the level's own)
// standing in rings 2.5 m apart from 12 m out, so that they walk in without piling up, while the
// weapon fires every step and kills whatever comes into its line. As spawners would, they start
// walking at different moments, spread over the first walk cycle of the warm-up, so that their
// walk cycles are not in step. Frames are timed in the thread's CPU time, so that other work on
// a shared machine taking the core away does not count (its pressure on the caches still does).
// Reports us_per_frame and p95_over_mean over all frames, allocs_per_frame over the frames in
// which no ragdoll begins (the target is 0), and, on the 1,000-enemy case, scale_1000_over_100:
// its frame over the 100-enemy frame of the same run (linear is 10; the target is 11 or less).
// Allocations are counted on the thread that runs the frames: the save writer's thread writes a
// won coin's save beside it, off the frame.
//
// BM_AutopilotLevel1: the autopilot plays level 1 from warm-up to its end; sim_speed_x is game
// seconds per wall-clock second (the target is 200 or more).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/AutopilotView.h"
#include "app/GameSession.h"
#include "engine/assets/Clone.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/NativeBridge.h"
#include "game/enemies/AI.h"
#include "game/enemies/HitTarget.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/level/EnemySpawn.h"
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
  // One folder per run, gone when the run ends: the machine may run other copies of this
  // program at the same time.
  const auto data = base / ("puffball-bench-play-" + std::to_string(getpid()));
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  };
  static const Cleanup cleanup{data};
  std::filesystem::remove_all(data);
  engine::App::SetDataFolder(data);
  engine::Random::Seed(7);
  session = std::make_unique<app::GameSession>();
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  if (!session->Load(options)) throw std::runtime_error(session->Error());
  return *session;
}

// Every kind of enemy the level content brings: the tuning's own and each one a spawn marker of
// a section names, in the order the sections first name them.
std::vector<const AI*> EnemyKinds(const CoreDef& def) {
  std::vector<const AI*> kinds{def.targetDef.dollPrefab.Get()};
  std::vector<engine::Ref<Section>> sections = def.sections;
  sections.push_back(def.initialSection);
  sections.push_back(def.finalSection);
  for (const auto& section : sections) {
    if (!section) continue;
    for (const EnemySpawn* spawn : section->Owner().FindAllDown<EnemySpawn>(true)) {
      const AI* kind = spawn->prefab.TryGet();
      if (kind && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
  }
  return kinds;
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

  // The ring: 100 enemies 12 to 20 m around the rig, of every kind in turn, in play in the
  // current section, and no others: the level's own would die under the beam and make the
  // frames unsteady.
  const std::vector<const AI*> kinds = EnemyKinds(def);
  for (const auto& ref : core.AllEnemies())
    if (AI* own = ref.TryGet()) engine::DestroyNow(&own->Owner());
  Section& section = *core.CurrentSection();
  std::vector<AI*> enemies;
  for (int i = 0; i < kEnemies; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
    const float radius = 12.0f + 8.0f * static_cast<float>(i % 5) / 4.0f;
    AI* enemy = engine::Clone(kinds[static_cast<std::size_t>(i) % kinds.size()], &section.Owner());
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
  auto& finger = runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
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
    const std::uint64_t beforeLook = engine::ThisThreadAllocationCount();
    const auto looking = Clock::now();
    view.Look();
    viewMicroseconds += Microseconds(Clock::now() - looking);
    viewAllocations += engine::ThisThreadAllocationCount() - beforeLook;
    viewSeen += view.Seen().size();
    const engine::Clock& clock = runtime.GetClock();
    const double before = clock.FrameNow();
    const std::uint64_t allocations = engine::ThisThreadAllocationCount();
    const auto start = Clock::now();
    if (dying) dying->DieNow(dying->topBody.Get());
    runtime.Frame();
    const double elapsed = Microseconds(Clock::now() - start);
    const std::uint64_t made = engine::ThisThreadAllocationCount() - allocations;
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
  state.counters["enemy_kinds"] = static_cast<double>(kinds.size());
  const double looks = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["view_us_per_frame"] = viewMicroseconds / looks;
  state.counters["view_allocs_per_frame"] = static_cast<double>(viewAllocations) / looks;
  state.counters["view_seen"] = static_cast<double>(viewSeen) / looks;
}

// Ring spacing and the closest ring for BM_PlayScale, metres.
constexpr float kScaleSpacing = 2.5f;
constexpr float kScaleInnerRadius = 12.0f;
constexpr int kScaleFrames = 600;
// Frames over which BM_PlayScale's enemies start walking: the walk clip's 0.8 s at 60 a second.
constexpr int kScaleStaggerFrames = 48;

// Mean frame per enemy count, for the scale counter of the largest case.
std::map<int, double>& ScaleMeans() {
  static std::map<int, double> means;
  return means;
}

// CPU time of the calling thread, microseconds.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1000.0;
}

// One measured frame of BM_PlayScale, kept out of line so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(engine::Runtime& runtime) {
  runtime.Frame();
}

// Places `count` enemies in rings around the rig, kScaleSpacing apart along and across rings,
// walking at it from the current section. Each is made where it stands, as a spawner makes
// them, rather than made in one spot and moved out.
std::vector<AI*> PlaceRings(CoreController& core, Player& rig, int count) {
  CoreDef& def = *core.def;
  Section& section = *core.CurrentSection();
  const AI* prefab = def.targetDef.dollPrefab.Get();
  const engine::Transform& frame = section.Owner().GetTransform();
  std::vector<AI*> enemies;
  enemies.reserve(static_cast<std::size_t>(count));
  for (float radius = kScaleInnerRadius; static_cast<int>(enemies.size()) < count;
       radius += kScaleSpacing) {
    const int onRing = std::max(1, static_cast<int>(6.2831853f * radius / kScaleSpacing));
    // Small counts spread round the whole ring rather than bunching up at its start.
    const int placed = std::min(onRing, count - static_cast<int>(enemies.size()));
    for (int i = 0; i < placed; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(placed);
      const engine::Vec3 where(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius);
      AI* enemy =
          engine::Clone(prefab, &section.Owner(), frame.InverseTransformPoint(where),
                        prefab->GetTransform().LocalRotation(), prefab->Owner().ActiveSelf());
      enemy->target = &rig.GetTransform();
      enemies.push_back(enemy);
    }
  }
  return enemies;
}

void BM_PlayScale(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  int deaths = 0;  // outlives the session, whose enemies count into it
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
  // Only the rings: the level's own enemies would die uncounted, their coins and saves landing
  // in frames taken as steady.
  for (const auto& ref : core.AllEnemies())
    if (AI* own = ref.TryGet()) engine::DestroyNow(&own->Owner());
  const std::vector<AI*> enemies = PlaceRings(core, rig, count);
  for (AI* enemy : enemies) enemy->OnDie.Add([&deaths] { ++deaths; });
  session.App().Go();
  auto& finger = runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
  finger.Press(engine::Vec2(540, 960));
  // Spawners bring enemies in at different moments, so their walk cycles are never in step:
  // here they start walking over one cycle of the walk, a share of them each frame, all well
  // before the measured frames.
  for (int warm = 0; warm < kWarmFrames; ++warm) {
    for (std::size_t i = static_cast<std::size_t>(warm);
         warm < kScaleStaggerFrames && i < enemies.size(); i += kScaleStaggerFrames) {
      enemies[i]->ActiveAI(true);
      enemies[i]->StartSection(core.CurrentSection(), &rig);
    }
    runtime.Frame();
  }

  std::vector<double> frames;
  frames.reserve(static_cast<std::size_t>(state.max_iterations));
  std::uint64_t steadyAllocations = 0;
  std::int64_t steadyFrames = 0;
  const int deathsBefore = deaths;
  for (auto _ : state) {
    const int dead = deaths;
    const std::uint64_t allocations = engine::ThisThreadAllocationCount();
    const double start = ThreadMicroseconds();
    MeasuredFrame(runtime);
    frames.push_back(ThreadMicroseconds() - start);
    if (deaths == dead) {
      steadyAllocations += engine::ThisThreadAllocationCount() - allocations;
      ++steadyFrames;
    }
  }
  if (rig.Dead()) state.SkipWithError("the rig was killed during the run");
  double total = 0.0;
  for (double us : frames) total += us;
  const double mean = frames.empty() ? 0.0 : total / static_cast<double>(frames.size());
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  const double p95 = sorted.empty() ? 0.0 : sorted[(sorted.size() * 95) / 100];
  state.counters["us_per_frame"] = mean;
  state.counters["p95_over_mean"] = mean > 0.0 ? p95 / mean : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) /
                                       static_cast<double>(std::max<std::int64_t>(1, steadyFrames));
  state.counters["ragdolls"] = deaths - deathsBefore;
  ScaleMeans()[count] = mean;
  if (count == 1000 && ScaleMeans().count(100) && ScaleMeans()[100] > 0.0)
    state.counters["scale_1000_over_100"] = mean / ScaleMeans()[100];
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
BENCHMARK(BM_PlayScale)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(kScaleFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutopilotLevel1)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
