#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Varn::LumoToolkit {

/// Tracks whether a game is running, paused or resuming, pauses it when the application goes
/// to the background (paused by the system, or the window loses focus) and resumes with an
/// optional countdown in real time, so it runs while game time is stopped. It stops nothing
/// itself: listeners of its three events do the pausing, the countdown display and the
/// unpausing.
class PauseController : public engine::Component {
  ENGINE_TYPE(PauseController)

 public:
  /// Raised when the game pauses; Paused still reads false during it.
  engine::Event<> onGamePaused;
  /// Raised when a resume countdown starts.
  engine::Event<> onGameResuming;
  /// Raised when the game runs again; Paused still reads true during it.
  engine::Event<> onGameResumed;

  /// A game is running, paused or not.
  bool Started() const { return started; }
  /// The game is paused, also during a countdown.
  bool Paused() const { return paused; }
  /// A resume countdown is running.
  bool Resuming() const { return resuming; }
  /// Seconds left in the countdown, 0 once it has run out; meaningful while Resuming().
  float ResumingRemainingTime() const;

  /// Marks a game as running (not paused); raises nothing.
  void StartGame();
  /// Marks no game as running; raises nothing.
  void StopGame();
  /// Pauses a started game, when this component is enabled; again while paused raises the
  /// event again.
  void Pause();
  /// Resumes at once when the countdown is 0 or less, else starts the countdown. Whatever
  /// the state: called while running it still raises its events.
  void Resume();

  void OnAppPaused(bool appPaused) override;
  void OnAppFocused(bool focused) override;

 protected:
  void OnFrame() override;

 private:
  void Resumed();
  double RealNow() const;
  // One background state from both signals, so that going away (or coming back) reported by
  // both pauses (or resumes) once.
  void SetBackground(bool appPaused, bool unfocused);

  bool pauseInEditor = false;
  int resumingCountdown = 0;
  bool autoResume = false;

  bool started = false;
  bool paused = false;
  bool resuming = false;
  double resumingTime = 0.0;
  bool appPaused_ = false;
  bool appUnfocused_ = false;
};

}  // namespace Varn::LumoToolkit
