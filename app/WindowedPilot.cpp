#include "app/WindowedPilot.h"

#include <limits>

#include "app/Autopilot.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"

namespace app {

WindowedPilot::WindowedPilot(engine::Runtime& runtime, AppController& app, Autopilot& pilot,
                             int levels)
    : runtime_(runtime), app_(app), pilot_(pilot), levels_(levels) {}

void WindowedPilot::BeforeFrame() {
  // Nothing to play before the app controller has started and warmed up the saved level.
  if (!app_.coreGame->GameStateMachine.CurrentState()) return;
  while (!done_) {
    // A window plays a level for as long as it takes.
    if (!level_)
      level_.emplace(runtime_, app_, std::numeric_limits<std::int64_t>::max(),
                     [this] { pilot_.Act(); });
    if (level_->BeforeFrame()) return;
    ended_ += level_->Result().ended ? 1 : 0;
    won_ += level_->Result().won ? 1 : 0;
    level_.reset();
    done_ = ended_ >= levels_;
  }
}

}  // namespace app
