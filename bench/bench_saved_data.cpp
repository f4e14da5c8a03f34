// Cost of loading saved files at start. A 10 MB progress file of 600,000 members (far above
// the 1 MB a saved file may hold) must be kept aside in bounded time: ms_per_load. Files
// under the limit load in time linear in their size: ns_per_byte stays flat as they grow.
// For comparison, the JSON library's own ordered reader on the same objects (quadratic).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFiles.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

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
