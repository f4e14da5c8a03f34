#include "app/Launcher.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"

namespace app {
namespace {

// Settings every mode shares: where saved data goes, authoring mode, the shared seed.
void ApplyCommonOptions(const LaunchOptions& options) {
  if (!options.dataDir.empty()) engine::App::SetDataFolder(options.dataDir);
  engine::App::SetAuthoring(options.editor);
  if (options.seed) engine::Random::Seed(*options.seed);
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
  return RunHeadless(options);
}

}  // namespace app
