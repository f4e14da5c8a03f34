// The determinism guard: plays a seeded run of the game headless, the autopilot at the controls
// through the scripted touch source, and compares a hash of what happened (PlayTrace) with the
// committed value. A change that alters play, on purpose or not, changes the value; one that
// is meant to writes the new value with --update.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/GameSession.h"
#include "app/LevelPlay.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/DeviceLanguage.h"
#include "tests/determinism/PlayTrace.h"

namespace {

// The run: levels in a row from fresh progress, as `puffball --headless --autopilot --levels 5
// --seed 2 --skill novice` plays them. The novice loses now and then, so a loss and a level
// played again come with the wins and the ways from one level to the next (expected.txt shows
// how each level went).
constexpr std::uint64_t kSeed = 2;
constexpr const char* kSkill = "novice";
constexpr int kPlays = 5;

constexpr const char* kExpected = PUFFBALL_DETERMINISM_EXPECTED;
constexpr const char* kUsage =
    "usage: determinism_guard [--update] [--trace FILE]\n"
    "  plays a seeded run and compares its hash with the committed value\n"
    "  --update      write the new value (when a change is meant to alter play)\n"
    "  --trace FILE  also write everything the hash is taken of, to compare two builds\n";

struct Options {
  bool update = false;
  std::string trace;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--update") {
      options.update = true;
    } else if (arg == "--trace" && i + 1 < argc) {
      options.trace = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

// Plays the run in a data folder of its own and writes its trace; the summary gives each
// play's result line with the hash of its part of the trace, then the hash of the whole.
bool Play(const std::filesystem::path& data, std::string& summary, std::string& trace,
          std::string& error) {
  engine::App::SetDataFolder(data);
  engine::App::SetPlaying(true);
  engine::App::SetDeviceLanguage(engine::DeviceLanguageFromLocale("en"));
  engine::AssetDatabase::SetSharedRoot(PUFFBALL_SOURCE_ASSETS);
  engine::AudioSystem::SetNullDeviceDefault(true);
  engine::Random::Seed(kSeed);
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  app::GameSession session;
  if (!session.Load(options)) {
    error = session.Error();
    return false;
  }
  engine::Runtime& runtime = session.GetRuntime();
  app::Autopilot pilot(runtime, session.Core(), app::AutopilotSkillNamed(kSkill), kSeed);
  determinism::PlayTrace record(runtime, session.Core());
  runtime.Frame();  // the app controller starts and warms up the saved level
  summary = fmt::format("seed {}, {} autopilot, {} levels in a row from fresh progress\n", kSeed,
                        kSkill, kPlays);
  std::vector<std::string> lines;
  for (int play = 0; play < kPlays; ++play) {
    record.BeginLevel();
    const app::LevelResult result =
        app::PlayThroughMenus(runtime, session.App(), app::kAutopilotLevelFrames, [&] {
          record.BeforeFrame();
          pilot.Act();
        });
    record.EndLevel(result);
    lines.push_back(result.Line());
  }
  trace = record.Text();
  const std::vector<std::size_t>& starts = record.LevelStarts();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : trace.size();
    const std::string_view part = std::string_view(trace).substr(starts[i], end - starts[i]);
    summary += fmt::format("{}: {:016x}\n", lines[i], determinism::Fnv1a(part));
  }
  summary += fmt::format("hash {:016x}\n", determinism::Fnv1a(trace));
  return true;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  std::string pattern = (std::filesystem::temp_directory_path() / "puffball-guard-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("determinism_guard: no data folder");
    return 2;
  }
  const std::filesystem::path data = pattern;
  std::string summary;
  std::string trace;
  std::string error;
  const bool played = Play(data, summary, trace, error);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  if (!played) {
    std::fputs(error.c_str(), stderr);
    return 2;
  }
  if (!options.trace.empty() && !WriteFile(options.trace, trace)) {
    fmt::print(stderr, "determinism_guard: cannot write {}\n", options.trace);
    return 2;
  }
  if (options.update) {
    if (!WriteFile(kExpected, summary)) {
      fmt::print(stderr, "determinism_guard: cannot write {}\n", kExpected);
      return 2;
    }
    fmt::print("{}wrote {}\n", summary, kExpected);
    return 0;
  }
  const std::string expected = ReadFile(kExpected);
  if (expected == summary) {
    fmt::print("{}the same as {}\n", summary, kExpected);
    return 0;
  }
  fmt::print(
      "this build plays:\n{}\nthe committed value ({}) says:\n{}\nA change meant to alter play "
      "writes the new value with: {} --update\n",
      summary, kExpected, expected.empty() ? "(nothing)\n" : expected, argv[0]);
  return 1;
}
