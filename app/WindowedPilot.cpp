#include "app/WindowedPilot.h"

#include "app/Autopilot.h"
#include "app/MenuPresser.h"
#include "engine/ui/Button.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"

namespace app {
namespace {

// Frames the screen gets to answer a tap before the next one.
constexpr int kTapGap = 30;

}  // namespace

WindowedPilot::WindowedPilot(engine::Runtime& runtime, AppController& app, Autopilot& pilot,
                             int levels)
    : runtime_(runtime), pilot_(pilot), levels_(levels) {
  CoreController& core = *app.coreGame;
  onWon_ = engine::ScopedListener<>(core.onGameWon, [this] {
    ++ended_;
    ++won_;
  });
  onLost_ = engine::ScopedListener<>(core.onGameOver, [this] { ++ended_; });
  onExited_ =
      engine::ScopedListener<>(app.onGameExited, [this] { done_ = done_ || ended_ >= levels_; });
}

void WindowedPilot::BeforeFrame(int frame) {
  if (frame >= nextTapFrame_) {
    MenuPresser menus(runtime_);
    for (const char* method : {"StartGame", "Continue", "Quit"}) {
      if (engine::ui::Button* button = menus.Find(method)) {
        menus.Tap(*button);
        nextTapFrame_ = frame + kTapGap;
        break;
      }
    }
  }
  pilot_.Act();
}

}  // namespace app
