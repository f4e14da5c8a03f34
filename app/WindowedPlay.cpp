#include "app/WindowedPlay.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "app/WindowedGame.h"
#include "engine/platform/App.h"

namespace app {

bool DisplayAvailable() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

int PlayWindowed(const LaunchOptions& options, std::shared_ptr<void> /*keepAlive*/) {
  int code = 0;
  std::unique_ptr<WindowedGame> game = WindowedGame::Open(options, code);
  if (!game) return code;
  // A run that ends on its own is a capture or a check: it does not wait for the display.
  const bool paced = options.frames == 0;
  while (game->Frame()) {
    if (game->Idle()) {
      SDL_WaitEventTimeout(nullptr, 100);  // nothing to show: sleep until something happens
      continue;
    }
    const int target = engine::App::TargetFrameRate();
    if (!paced || target <= 0) continue;
    const double wait = 1.0 / target - game->LastFrameSeconds();
    if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
  game->Finish();
  return 0;
}

}  // namespace app
