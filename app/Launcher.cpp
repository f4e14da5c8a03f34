#include "app/Launcher.h"

#include "app/AutopilotRun.h"
#include "app/BalanceCommand.h"
#include "app/BalanceWorker.h"
#include "app/DataFolderClaim.h"
#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "app/LevelCommand.h"
#include "app/LogRouting.h"
#include "app/StopSignals.h"
#include "app/VersionCommand.h"
#include "app/WindowedPlay.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Validate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/SystemLinkOpener.h"

namespace app {
namespace {

// Settings every mode shares: content and data folders, authoring mode (--editor), whether a
// live scene plays (every mode but checking content), the shared seed.
void ApplyCommonOptions(const LaunchOptions& options) {
  if (!options.assetsDir.empty()) engine::AssetDatabase::SetSharedRoot(options.assetsDir);
  if (!options.dataDir.empty()) engine::App::SetDataFolder(options.dataDir);
  engine::App::SetAuthoring(options.editor);
  engine::App::SetPlaying(options.mode != LaunchOptions::Mode::Validate);
  if (options.seed) engine::Random::Seed(*options.seed);
  // Only a windowed play run opens a sound card.
  engine::AudioSystem::SetNullDeviceDefault(options.mute || options.headless ||
                                            options.mode != LaunchOptions::Mode::Play);
  if (options.androidSdk) engine::NativeBridge::Settings().sdkInt = *options.androidSdk;
  if (!options.lang.empty())
    engine::App::SetDeviceLanguage(engine::DeviceLanguageFromLocale(options.lang));
}

int Validate(const LaunchOptions& options) {
  const std::filesystem::path root = GameSession::AssetsRoot(options);
  const auto problems = engine::ValidateAssets(root);
  if (problems.empty()) {
    fmt::print("{}: content is clean\n", root.string());
    return 0;
  }
  std::fputs(engine::FormatProblems(problems).c_str(), stderr);
  fmt::print(stderr, "{} problem{} in {}\n", problems.size(), problems.size() == 1 ? "" : "s",
             root.string());
  return 2;
}

// A headless run, the autopilot's or not. SIGINT or SIGTERM stop it at the end of a frame: it
// prints what it played and saves, and the exit code tells the signal.
int PlayHeadlessRun(const LaunchOptions& options) {
  const StopSignals stop;
  int code = 0;
  if (options.autopilot) {
    code = PlayAutopilot(options);
  } else {
    if (!options.screenshot.empty())
      engine::Log::Warning("screenshots need a window: none are written in a headless run");
    code = PlayHeadless(options);
  }
  if (!StopSignals::Requested()) return code;
  fmt::print("puffball: stopped by {}\n", StopSignals::Name(StopSignals::Signal()));
  std::fflush(stdout);
  return 128 + StopSignals::Signal();
}

}  // namespace

int Launch(const LaunchOptions& options) {
  ApplyCommonOptions(options);
  const bool headless = options.headless || !DisplayAvailable();
  // One game at a time writes a data folder. The headless autopilot keeps fresh progress in a
  // folder of its own unless --data-dir names one; so would its log, which goes with it.
  const bool play = options.mode == LaunchOptions::Mode::Play;
  const bool ownFolder = options.autopilot && headless && options.dataDir.empty();
  DataFolderClaim claim;
  if (play && !ownFolder && !claim.Take(options.noSave)) return 1;
  // A run that plays keeps its log in the data folder, unless it plays without saving.
  const bool logToFile = play && !ownFolder && engine::App::DataFolderWritable();
  const LogRouting log(options, std::getenv("PUFFBALL_LOG"), logToFile);
  switch (options.mode) {
    case LaunchOptions::Mode::Validate:
      return Validate(options);
    case LaunchOptions::Mode::PrintLevel:
      return PrintLevel(options);
    case LaunchOptions::Mode::PrintVersion:
      return PrintVersion();
    case LaunchOptions::Mode::Balance:
      return RunBalance(options);
    case LaunchOptions::Mode::BalanceWorker:
      return RunBalanceWorker(options);
    case LaunchOptions::Mode::Play:
      break;
  }
  // Headless runs and --mute play on the null audio device; the sources keep time all the same.
  engine::AudioSystem::SetNullDeviceDefault(options.mute || headless);
  if (headless) return PlayHeadlessRun(options);
  // A desktop with a window opens links in its browser; headless runs only log them.
  engine::App::SetLinkOpener(std::make_shared<engine::SystemLinkOpener>());
  return PlayWindowed(options);
}

}  // namespace app
