// The browser's windowed play: the page is the window (SDL draws on its canvas) and the browser
// runs the frames, one each time it draws, so PlayWindowed returns as soon as the game is open.
#include "app/WindowedPlay.h"

#include <emscripten.h>

#include <utility>

#include "app/WindowedGame.h"

// clang-format off
EM_JS(int, puffball_has_canvas, (), {
  return typeof document !== 'undefined' && !!Module.canvas;
});

// Frames drawn so far and when the first one was (ms since the page began to load), for the
// page and its tests to see the game run.
EM_JS(void, puffball_frame_drawn, (), {
  Module.puffballFrames = (Module.puffballFrames || 0) + 1;
  if (Module.puffballFrames === 1) Module.puffballFirstFrameMs = performance.now();
});

EM_JS(void, puffball_game_ended, (int code), {
  if (typeof Module.onGameEnded === 'function') Module.onGameEnded(code);
});
// clang-format on

namespace app {
namespace {

struct BrowserRun {
  std::unique_ptr<WindowedGame> game;
  std::shared_ptr<void> keepAlive;
};

void RunFrame(void* arg) {
  auto* run = static_cast<BrowserRun*>(arg);
  if (run->game->Frame()) {
    if (!run->game->Idle()) puffball_frame_drawn();
    return;
  }
  emscripten_cancel_main_loop();
  run->game->Finish();
  delete run;  // the game, then what the run held
  puffball_game_ended(0);
}

}  // namespace

bool DisplayAvailable() {
  return puffball_has_canvas() != 0;
}

int PlayWindowed(const LaunchOptions& options, std::shared_ptr<void> keepAlive) {
  int code = 0;
  std::unique_ptr<WindowedGame> game = WindowedGame::Open(options, code);
  if (!game) return code;
  // The browser paces the frames to the display; a run of `--frames` goes as fast as it can.
  auto* run = new BrowserRun{std::move(game), std::move(keepAlive)};
  emscripten_set_main_loop_arg(&RunFrame, run, 0, false);
  return 0;
}

}  // namespace app
