#include "app/Launcher.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Validate.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"

namespace app {
namespace {

// Settings every mode shares: content and data folders, authoring mode, the shared seed.
void ApplyCommonOptions(const LaunchOptions& options) {
  if (!options.assetsDir.empty()) engine::AssetDatabase::SetSharedRoot(options.assetsDir);
  if (!options.dataDir.empty()) engine::App::SetDataFolder(options.dataDir);
  engine::App::SetAuthoring(options.editor);
  if (options.seed) engine::Random::Seed(*options.seed);
}

std::filesystem::path AssetsRoot(const LaunchOptions& options) {
  return options.assetsDir.empty() ? engine::AssetDatabase::DefaultRoot()
                                   : std::filesystem::path(options.assetsDir);
}

int Validate(const LaunchOptions& options) {
  const std::filesystem::path root = AssetsRoot(options);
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

int RunHeadless(const LaunchOptions& options) {
  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.authoring = options.editor;
  engine::Runtime runtime(runtimeOptions);
  const int frames = options.frames > 0 ? options.frames : 600;
  runtime.RunFrames(frames);
  const engine::Clock& clock = runtime.GetClock();
  fmt::print("puffball: ran {} frames headless ({:.2f} s of game time)\n", clock.Frame(),
             clock.FrameNow());
  engine::Preferences::Shared().Save();
  return 0;
}

}  // namespace

int Launch(const LaunchOptions& options) {
  ApplyCommonOptions(options);
  switch (options.mode) {
    case LaunchOptions::Mode::Validate:
      return Validate(options);
    case LaunchOptions::Mode::PrintLevel:
    case LaunchOptions::Mode::Play:
      break;
  }
  return RunHeadless(options);
}

}  // namespace app
