#include "app/Launcher.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace app {

int Launch(const LaunchOptions& options) {
  engine::Runtime runtime;
  const int frames = options.frames > 0 ? options.frames : 600;
  runtime.RunFrames(frames);
  const engine::Clock& clock = runtime.GetClock();
  fmt::print("puffball: ran {} frames headless ({:.2f} s of game time)\n", clock.Frame(),
             clock.FrameNow());
  return 0;
}

}  // namespace app
