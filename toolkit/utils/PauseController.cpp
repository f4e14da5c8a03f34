/*
 * Keeps the game's state in three flags and announces changes through events. A countdown is just
 * a stored start time, which OnFrame compares with the real clock until it hands over to Resumed.
 * Both system signals meet in SetBackground, which acts only when their combined state changes.
 * StartGame has to come before Pause, which ignores a game that has not started.
 */
#include "toolkit/utils/PauseController.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Clock.h"
#include "engine/platform/App.h"

namespace Varn::LumoToolkit {

double PauseController::RealNow() const {
  return GetClock().RealNow();
}

float PauseController::ResumingRemainingTime() const {
  const double elapsed = RealNow() - resumingTime;
  // Holds the result at 0 between the countdown running out and the next OnFrame. With a countdown
  // of 3 and 1.2 seconds elapsed, 1.8 remain.
  if (elapsed > resumingCountdown) return 0.0f;
  return static_cast<float>(resumingCountdown - elapsed);
}

void PauseController::StartGame() {
  resuming = false;
  started = true;
  paused = false;
}

void PauseController::StopGame() {
  resuming = false;
  started = false;
  paused = false;
}

void PauseController::Pause() {
  if (!Enabled() || !started) return;
  // Cancels a running countdown, which would otherwise unpause the game from OnFrame.
  resuming = false;
  onGamePaused.Invoke();
  paused = true;
}

void PauseController::Resume() {
  if (resumingCountdown <= 0) {
    Resumed();
    return;
  }
  resuming = true;
  onGameResuming.Invoke();
  // Taken after the listeners have run, so the time they use does not shorten the countdown.
  resumingTime = RealNow();
}

void PauseController::Resumed() {
  resuming = false;
  onGameResumed.Invoke();
  paused = false;
}

void PauseController::OnFrame() {
  if (resuming && RealNow() - resumingTime > resumingCountdown) Resumed();
}

void PauseController::OnAppPaused(bool appPaused) {
  // Each signal passes the other's stored value along unchanged.
  SetBackground(appPaused, appUnfocused_);
}

void PauseController::OnAppFocused(bool focused) {
  SetBackground(appPaused_, !focused);
}

void PauseController::SetBackground(bool appPaused, bool unfocused) {
  const bool wasAway = appPaused_ || appUnfocused_;
  appPaused_ = appPaused;
  appUnfocused_ = unfocused;
  const bool away = appPaused_ || appUnfocused_;
  // If focus is lost and the system pause follows, the first call goes from present to away and
  // acts; the second finds away already true and stops here.
  if (away == wasAway) return;
  // Tested after the flags are stored, so they stay current even when the authoring tools suppress
  // pausing.
  if (engine::App::Authoring() && !pauseInEditor) return;
  if (away) {
    // Pause would raise its event again for a game that is already paused.
    if (!paused && started) Pause();
  } else if (paused && started && autoResume) {
    Resume();
  }
}

}  // namespace Varn::LumoToolkit

using engine::FieldFlags;

ENGINE_FIELDS(Varn::LumoToolkit::PauseController, engine::Component) {
  using Varn::LumoToolkit::PauseController;
  t.Field("pauseInEditor", &PauseController::pauseInEditor);
  t.Field("resumingCountdown", &PauseController::resumingCountdown);
  t.Field("autoResume", &PauseController::autoResume);
  t.Field("started", &PauseController::started, FieldFlags::Runtime);
  t.Field("paused", &PauseController::paused, FieldFlags::Runtime);
  t.Field("resuming", &PauseController::resuming, FieldFlags::Runtime);
  t.Method("StartGame", &PauseController::StartGame);
  t.Method("StopGame", &PauseController::StopGame);
  t.Method("Pause", &PauseController::Pause);
  t.Method("Resume", &PauseController::Resume);
}
