// The balance report's attempts, played in this process as its workers play them.
//
// BM_BalanceSpread: levels 1, 4, 7, …, 28 at each skill (novice, casual, expert) with seed 1,
// each from fresh progress through the menus. Times the process's CPU, so that other work on a
// shared machine taking the core away does not count (its pressure on the caches still does).
// Reports cpu_ms_per_attempt, cpu_us_per_frame, and report_s_on_2_cores: the CPU that the 900
// attempts of the full report (levels 1-30, seeds 1-10, three skills) take at this sample's
// rate, shared by two cores (the target is under 120).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/BalanceAttempt.h"
#include "app/CommandLine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/NativeBridge.h"

namespace {

constexpr int kLevels = 30;
constexpr int kLevelStep = 3;
constexpr int kSeeds = 10;
constexpr const char* kSkills[] = {"novice", "casual", "expert"};
constexpr int kCores = 2;

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_BalanceSpread(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::NativeBridge::SetRumbleHandler(nullptr);
  engine::AudioSystem::SetNullDeviceDefault(true);  // headless: no sound card
  // The folder the attempts come back to; each attempt keeps its progress in one of its own.
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() /
      ("puffball-bench-balance-" + std::to_string(static_cast<long>(::getpid())));
  std::filesystem::create_directories(home);
  engine::App::SetDataFolder(home);
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.dataDir = home.string();
  std::vector<app::BalanceAttempt> attempts;
  for (int level = 1; level <= kLevels; level += kLevelStep)
    for (const char* skill : kSkills) attempts.push_back({level - 1, 1, skill});

  double cpu = 0.0;
  double frames = 0.0;
  double played = 0.0;
  for (auto _ : state) {
    for (const app::BalanceAttempt& attempt : attempts) {
      app::BalanceResult result;
      std::string error;
      const double before = ProcessCpuSeconds();
      if (!app::PlayBalanceAttempt(attempt, options, result, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      cpu += ProcessCpuSeconds() - before;
      frames += static_cast<double>(result.frames);
      played += 1.0;
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  if (played == 0.0) return;
  const double perAttempt = cpu / played;
  state.counters["cpu_ms_per_attempt"] = perAttempt * 1e3;
  state.counters["cpu_us_per_frame"] = frames > 0.0 ? cpu * 1e6 / frames : 0.0;
  state.counters["report_s_on_2_cores"] =
      perAttempt * kLevels * kSeeds * static_cast<double>(std::size(kSkills)) / kCores;
}

}  // namespace

BENCHMARK(BM_BalanceSpread)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
