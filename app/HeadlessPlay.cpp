/*
 * Plays one level with no window and reports it as text. PlayHeadless loads a session, attaches an
 * EventLog, runs one frame so that the level is warmed up, and lets PlayThroughMenus run the
 * remaining frames. The events, the outcome and the state of the save are printed once play is
 * over. GameStateName is separate from that path and only puts a controller's state into words.
 */
#include "app/HeadlessPlay.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "app/LevelPlay.h"
#include "app/StopSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasSystem.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/level/Section.h"
#include "game/progress/LevelNumber.h"
#include "game/progress/SavedDataController.h"

namespace app {
namespace {

// Ten seconds at 60 frames per second unless the command line says otherwise.
constexpr int kDefaultFrames = 600;

// What became of the progress: saved, or why not, with what the game holds now.
std::string SavedLine(AppController& app) {
  // Built first because each of the three answers below ends with the same figures.
  const std::string counts =
      fmt::format("next level {}, best score {}, coins {}", LevelNumber(app.GetPlayerLevel()),
                  app.GetBestScore(), app.GetCurrencies());
  // Asked before the last save is looked at, so a run that chose not to save is told apart from a
  // save that failed.
  if (!engine::App::DataFolderWritable()) return "not saved (playing without saving): " + counts;
  using Varn::LumoToolkit::Persistence::SaveResult;
  const SaveResult& save = app.savedDataController->LastSave();
  if (save.Saved()) return "saved: " + counts;
  return fmt::format("not saved ({}): {}", save.reason, counts);
}

// Records the controller's events with the frame they came in.
class EventLog {
 public:
  // The listeners capture this object and the runtime by reference, so the log must stay at one
  // address and must not outlive the runtime.
  EventLog(CoreController& core, engine::Runtime& runtime) : runtime_(runtime) {
    Watch(core.onWarmup, "warmed up");
    Watch(core.onGameStarted, "started");
    Watch(core.onSectionCompleted, "section completed");
    Watch(core.onSectionChanged, "section changed");
    Watch(core.onGameWon, "won");
    Watch(core.onGameOver, "game over");
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Ended() const { return ended_; }

 private:
  // The text is both the label and the test for an ending, so renaming "won" or "game over" in the
  // constructor means changing it here too. The listener keeps the bare pointer, which is fine for
  // string literals as they last for the whole program.
  void Watch(engine::Event<>& event, const char* what) {
    const bool ends = std::string(what) == "won" || std::string(what) == "game over";
    listeners_.emplace_back(event, [this, what, ends] {
      // The frame number is right-aligned to five places: frame 42 gives "frame    42: started".
      lines_.push_back(fmt::format("frame {:>5}: {}", runtime_.GetClock().Frame(), what));
      if (ends) ended_ = true;
    });
  }

  engine::Runtime& runtime_;
  std::vector<engine::ScopedListener<>> listeners_;
  std::vector<std::string> lines_;
  bool ended_ = false;
};

}  // namespace

// Returns 2 when the content cannot be loaded and 0 otherwise, whether the level was won, lost or
// left unfinished. A stop signal does not change this code; the caller turns it into its own.
int PlayHeadless(const LaunchOptions& options) {
  if (!options.headless) fmt::print("puffball: no display, playing headless\n");
  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.authoring = options.editor;
  // Also when there is no display to fall back from: a run without a window makes no sound.
  engine::AudioSystem::SetNullDeviceDefault(true);
  GameSession session;
  if (!session.Load(options, runtimeOptions)) {
    std::fputs(session.Error().c_str(), stderr);
    return 2;
  }
  engine::Runtime& runtime = session.GetRuntime();
  runtime.System<engine::ui::CanvasSystem>().buildMeshes = false;  // nothing draws them
  CoreController& core = session.Core();
  AppController& app = session.App();
  // Attached before the first frame, since the warm-up happens in that frame and its event would
  // otherwise be missed. Declared after the session, so it is destroyed first, while the runtime
  // it refers to is still there.
  EventLog events(core, runtime);

  // The app controller starts in the first frame and warms up the saved level.
  runtime.Frame();
  fmt::print("puffball (headless): level {} with {} sections and {} enemies\n",
             LevelNumber(core.CurrentLevelIdx()), core.CurrentLevel().size(),
             core.AllEnemies().size());
  for (std::size_t i = 0; i < core.CurrentLevel().size(); ++i)
    fmt::print("  section {}: {}\n", i + 1, core.CurrentLevel()[i]->Owner().name);

  // `--frames 120` gives 120 frames of play; 0, the value when the option is not given, gives 600.
  // The start-up frame above is not counted.
  const int budget = options.frames > 0 ? options.frames : kDefaultFrames;
  const LevelResult outcome = PlayThroughMenus(runtime, app, budget);

  for (const std::string& line : events.Lines()) fmt::print("  {}\n", line);
  // The order matters: a signal that arrives once the level is decided still reports "won" or
  // "lost", and "stopped" is only for an unfinished level.
  const char* result = outcome.won                ? "won"
                       : outcome.Lost()           ? "lost"
                       : StopSignals::Requested() ? "stopped"
                                                  : "still playing";
  // The seconds are computed from the frame count, not measured: with a frame delta of 1/60, 600
  // frames print as 10.0 s.
  fmt::print("level {} {} after {} frames ({:.1f} s): {} of {} sections passed, {} enemies left\n",
             LevelNumber(outcome.index), result, outcome.frames,
             static_cast<double>(outcome.frames) * runtime.Options().fixedFrameDelta,
             outcome.sectionsPassed, outcome.sections, outcome.enemiesLeft);
  fmt::print("{}\n", SavedLine(app));
  (void)engine::Preferences::Shared().Save();
  return 0;
}

}  // namespace app

namespace app {

// States are told apart by address, so the comparison works only against this controller's own
// state objects. No current state, or one not listed, gives "none".
const char* GameStateName(CoreController& core) {
  const GameStateType* state = core.GameStateMachine.CurrentState();
  if (state == &core.GS_WARMUP) return "warm-up";
  if (state == &core.GS_STARTED) return "started";
  if (state == &core.GS_SECTION_ENDING) return "section ending";
  if (state == &core.GS_SECTION_TRANSTION) return "section transition";
  if (state == &core.GS_WON) return "won";
  if (state == &core.GS_GAME_OVER) return "game over";
  return "none";
}

}  // namespace app
