// Cost of the saved files.
//
// BM_SavingDuringPlay: the autopilot plays ten levels of the game's own content, every coin won
// and every level ended saving the progress, into a data folder on the disk. It reports the
// main thread's time spent in saving per frame: save_worst_ms_per_frame over every frame (the
// target is 0.1 ms or less), and the median and 95th percentile over the frames that spent any
// (those that asked for a save, copied the progress for it, or took a writer's outcome in).
// These count the thread's processor time in saving and the whole of every wait for the writer,
// so that other programs taking the processor away on a shared machine do not count;
// save_worst_wall_ms_per_frame is the worst frame by the wall clock alone, their time included.
// BM_HandingOverASave: the same main-thread part of one save with warm caches, save_us, and the
// allocations it makes on the main thread, allocations_per_save (none is the aim).
//
// Loading at start: a 10 MB progress file of 600,000 members (far above the 1 MB a saved file
// may hold) must be kept aside in bounded time: ms_per_load. Files under the limit load in time
// linear in their size: ns_per_byte stays flat as they grow. For comparison, the JSON library's
// own ordered reader on the same objects (quadratic).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/GameSession.h"
#include "engine/assets/Json.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/SavingTime.h"
#include "game/flow/AppController.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// Allocations made by a thread while it counts them.
thread_local bool countingAllocations = false;
thread_local std::int64_t allocationsCounted = 0;

}  // namespace

// The shared counter (engine/core/AllocCounter.h) counts every thread's, the writer's too: only
// the main thread's are counted here. The library's other forms of new and delete go through
// these two.
void* operator new(std::size_t size) {
  if (countingAllocations) ++allocationsCounted;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Once inlined, these pair the library's own view of operator new with free and trip GCC's
// mismatch check; here both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kLevelsPlayed = 10;

// The main thread's saving time of every frame of a runtime: what SavingTime counted between
// one frame's start and the next (the time between two levels counts with the frame after it),
// as processor time with the waits, and by the wall clock.
class SavingPerFrame : public engine::RuntimeSystem {
 public:
  explicit SavingPerFrame(engine::Runtime& runtime) { (void)runtime; }
  void BeginFrame() override { EndFrame(); }
  static constexpr engine::SystemPlace kPlace = engine::SystemPlace::FRAME_TIMING;

  // Closes the frame in progress.
  void EndFrame() {
    const std::int64_t now = engine::SavingTime::Nanoseconds();
    const std::int64_t wall = engine::SavingTime::WallNanoseconds();
    if (counting_) {
      nanoseconds_.push_back(now - mark_);
      wallNanoseconds_.push_back(wall - wallMark_);
    }
    counting_ = true;
    mark_ = now;
    wallMark_ = wall;
  }
  const std::vector<std::int64_t>& Frames() const { return nanoseconds_; }
  const std::vector<std::int64_t>& WallFrames() const { return wallNanoseconds_; }

 private:
  std::vector<std::int64_t> nanoseconds_;
  std::vector<std::int64_t> wallNanoseconds_;
  std::int64_t mark_ = 0;
  std::int64_t wallMark_ = 0;
  bool counting_ = false;
};

double Milliseconds(std::int64_t nanoseconds) {
  return static_cast<double>(nanoseconds) / 1e6;
}

// The value below which `fraction` of `sorted` lies.
std::int64_t Percentile(const std::vector<std::int64_t>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

void BM_SavingDuringPlay(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::NativeBridge::SetRumbleHandler(nullptr);
  engine::AudioSystem::SetNullDeviceDefault(true);
  std::vector<std::int64_t> frames;
  std::vector<std::int64_t> wallFrames;
  int levelsWon = 0;
  int coins = 0;
  const std::uint64_t writtenBefore = engine::SaveWriter::Shared().FilesWritten();
  for (auto _ : state) {
    // On the disk, as a player's phone saves to its flash: not in memory.
    testing_support::TempFolder folder;
    engine::App::SetDataFolder(folder.Path());
    engine::Random::Seed(7);
    auto session = std::make_unique<app::GameSession>();
    app::LaunchOptions options;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    if (!session->Load(options)) throw std::runtime_error(session->Error());
    engine::Runtime& runtime = session->GetRuntime();
    auto& perFrame = runtime.System<SavingPerFrame>();
    app::Autopilot pilot(runtime, session->Core());
    runtime.Frame();  // the app controller warms up the first level
    for (int level = 0; level < kLevelsPlayed; ++level) {
      const app::LevelResult result = app::PlayLevel(runtime, session->App(), &pilot, 60 * 600);
      levelsWon += result.won ? 1 : 0;
      coins += result.coins;
    }
    perFrame.EndFrame();
    frames.insert(frames.end(), perFrame.Frames().begin(), perFrame.Frames().end());
    wallFrames.insert(wallFrames.end(), perFrame.WallFrames().begin(), perFrame.WallFrames().end());
    session.reset();
  }
  std::vector<std::int64_t> saving;
  for (const std::int64_t nanoseconds : frames)
    if (nanoseconds > 0) saving.push_back(nanoseconds);
  std::sort(saving.begin(), saving.end());
  const double runs = static_cast<double>(state.iterations());
  state.counters["save_worst_ms_per_frame"] = Milliseconds(saving.empty() ? 0 : saving.back());
  state.counters["save_worst_wall_ms_per_frame"] = Milliseconds(
      wallFrames.empty() ? 0 : *std::max_element(wallFrames.begin(), wallFrames.end()));
  state.counters["save_median_ms_per_saving_frame"] = Milliseconds(Percentile(saving, 0.5));
  state.counters["save_p95_ms_per_saving_frame"] = Milliseconds(Percentile(saving, 0.95));
  state.counters["saving_frames"] = static_cast<double>(saving.size()) / runs;
  state.counters["frames"] = static_cast<double>(frames.size()) / runs;
  state.counters["files_written"] =
      static_cast<double>(engine::SaveWriter::Shared().FilesWritten() - writtenBefore) / runs;
  state.counters["levels_won"] = levelsWon / runs;
  state.counters["coins"] = coins / runs;
}
BENCHMARK(BM_SavingDuringPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

// The main thread's part of one save of the progress, as a coin won asks for it and the next
// frame's start makes and hands over its text, with caches warm: save_us.
void BM_HandingOverASave(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  testing_support::TempFolder folder;
  engine::App::SetDataFolder(folder.Path());
  engine::Runtime runtime;
  auto* controller = engine::SceneObject::Create("Saved")->Add<SavedDataController>();
  controller->SetDataPath("progress.json");
  SavedDataInventory& inventory = controller->SavedData().inventory;
  inventory.AddReward(SavedDataTUType::LEVEL_IDX, 6);
  controller->Flush();
  engine::SaveWriter& writer = engine::SaveWriter::Shared();
  // A few saves first: the copies and texts have their size, as after a level's first coin.
  for (int i = 0; i < 8; ++i) {
    controller->SaveData();
    controller->Flush();
  }
  const std::int64_t before = engine::SavingTime::Nanoseconds();
  allocationsCounted = 0;
  countingAllocations = true;
  for (auto _ : state) {
    inventory.AddReward(SavedDataTUType::CURRENCY, 1);
    controller->SaveData();
    writer.Deliver();
  }
  countingAllocations = false;
  const double saves = static_cast<double>(state.iterations());
  state.counters["save_us"] =
      static_cast<double>(engine::SavingTime::Nanoseconds() - before) / 1e3 / saves;
  state.counters["allocations_per_save"] = static_cast<double>(allocationsCounted) / saves;
  controller->Flush();
}
BENCHMARK(BM_HandingOverASave)->Unit(benchmark::kMicrosecond);

// A saved progress (level 6, 82 coins) followed by `members` extra members.
std::string ProgressWith(int members) {
  std::string text = R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],)"
                     R"("values":[5,82]},"vibrationEnabled":true,"audioEnabled":true)";
  for (int i = 0; i < members; ++i)
    text += ",\"member" + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

// Loads "progress.json" as a start of the game does; true when the saved level came back.
bool LoadProgress() {
  engine::Runtime runtime;
  auto* controller = engine::SceneObject::Create("Saved")->Add<SavedDataController>();
  controller->SetDataPath("progress.json");
  return controller->SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX) == 5;
}

double NanosecondsPerByte(double seconds, std::size_t bytes, benchmark::IterationCount runs) {
  return seconds * 1e9 / (static_cast<double>(bytes) * static_cast<double>(runs));
}

void BM_OversizedProgressIsKeptAside(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  testing_support::TempFolder folder;
  engine::App::SetDataFolder(folder.Path());
  const std::filesystem::path file = folder.Path() / "progress.json";
  const std::string text = ProgressWith(600000);
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    testing_support::WriteText(file, text);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = LoadProgress();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (loaded || !std::filesystem::exists(folder.Path() / "progress.json.broken"))
      state.SkipWithError("the oversized file was not kept aside");
  }
  state.counters["file_mb"] = static_cast<double>(text.size()) / 1e6;
  state.counters["ms_per_load"] = seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OversizedProgressIsKeptAside)->Unit(benchmark::kMillisecond);

void BM_ProgressUnderTheLimitLoads(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  testing_support::TempFolder folder;
  engine::App::SetDataFolder(folder.Path());
  const std::filesystem::path file = folder.Path() / "progress.json";
  const std::string text = ProgressWith(static_cast<int>(state.range(0)));
  if (text.size() > engine::DataFiles::kMaxFileBytes) state.SkipWithError("over the limit");
  testing_support::WriteText(file, text);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = LoadProgress();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!loaded) state.SkipWithError("the file did not load");
  }
  state.counters["file_kb"] = static_cast<double>(text.size()) / 1e3;
  state.counters["ns_per_byte"] = NanosecondsPerByte(seconds, text.size(), state.iterations());
}
BENCHMARK(BM_ProgressUnderTheLimitLoads)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(45000)
    ->Unit(benchmark::kMillisecond);

// The library's ordered reader looks for a repeated name on every insert.
void BM_LibraryOrderedReaderForComparison(benchmark::State& state) {
  const std::string text = ProgressWith(static_cast<int>(state.range(0)));
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ns_per_byte"] = NanosecondsPerByte(seconds, text.size(), state.iterations());
}
BENCHMARK(BM_LibraryOrderedReaderForComparison)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(45000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_OurReaderOnTheSameText(benchmark::State& state) {
  const std::string text = ProgressWith(static_cast<int>(state.range(0)));
  engine::Json json;
  std::string error;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(engine::ParseJsonText(text, json, error));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ns_per_byte"] = NanosecondsPerByte(seconds, text.size(), state.iterations());
}
BENCHMARK(BM_OurReaderOnTheSameText)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(45000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
