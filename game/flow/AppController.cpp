/*
 * Connects the core game with the saved progress. Events from the core game change counts in the
 * saved inventory, the change is saved, and then this component's own events tell listeners to
 * read the new values. Quit prepares the core game for the saved level and Go starts it; Restart
 * does both. The level, best score and currency are not cached here but read from the inventory on
 * each request.
 */
#include "game/flow/AppController.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Preferences.h"
#include "game/flow/CoreController.h"
#include "game/flow/MetaDef.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"
#include "game/progress/ScoreController.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kDebugRichCoins = 100000;

}  // namespace

void AppController::OnCreate() {
  engine::App::SetTargetFrameRate(kFramesPerSecond);
  GetRuntime().System<engine::PhysicsSystem>().autoSyncTransforms = false;

  // The core game may outlive this component: each listener checks it is still here.
  coreGame->onGameStarted.Add([self = engine::Ref<AppController>(this)] {
    if (self) self->OnGameStarted();
  });
  coreGame->onGameOver.Add([self = engine::Ref<AppController>(this)] {
    if (self) self->OnGameOver();
  });
  coreGame->onGameWon.Add([self = engine::Ref<AppController>(this)] {
    if (self) self->OnGameEnded();
  });
  coreGame->currenciesController.onWinCurrencies.Add(
      [self = engine::Ref<AppController>(this)](int count, engine::Transform* from) {
        if (self) self->OnWinCurrency(count, from);
      });
}

void AppController::OnStart() {
  // Nothing is running yet; this call is here for its Warmup, which prepares the saved level so
  // that Go can follow. It also raises onGameExited once at start-up.
  Quit();
}

void AppController::OnFrame() {
  const bool authoring = engine::App::Authoring();
  const engine::InputSystem& input = GetRuntime().System<engine::InputSystem>();
  if (authoring && input.KeyDown(engine::Key::R)) needRestart = true;
  // The flag is honoured outside authoring too; only the keys are limited to it. The restart comes
  // before the Q and U keys, so R and Q in the same frame end with a level that is prepared but
  // not started.
  if (needRestart) {
    Restart();
    needRestart = false;
  }
  if (authoring && input.KeyDown(engine::Key::Q)) Quit();
  if (authoring && input.KeyDown(engine::Key::U)) DebugNextLevel();
}

void AppController::Go() {
  coreGame->Go();
}

// Reads the level at the time of the call, so code that changes it must do so before calling Quit.
// Listeners of onGameExited are told before the next level is prepared.
void AppController::Quit() {
  onGameExited.Invoke();
  coreGame->Warmup(GetPlayerLevel());
}

void AppController::Restart() {
  Quit();
  coreGame->Go();
}

std::int64_t AppController::GetPlayerLevel() {
  return savedDataController->SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX);
}

std::int64_t AppController::GetBestScore() {
  return savedDataController->SavedData().inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT);
}

std::int64_t AppController::GetCurrencies() {
  return savedDataController->SavedData().inventory.GetCount(SavedDataTUType::CURRENCY);
}

// Both stores are reset before the events, so listeners read the new values, and Quit comes last
// to prepare the level that the reset leaves. The result of saving the preferences is dropped on
// purpose: a failure there does not stop the reset.
void AppController::ResetData() {
  engine::Preferences& preferences = engine::Preferences::Shared();
  preferences.DeleteAll();
  (void)preferences.Save();
  savedDataController->ResetData();
  onCurrenciesChanged.Invoke();
  onLevelChanged.Invoke();
  Quit();
}

// From level index 4 this stores 5, and Quit then warms up 5.
void AppController::DebugNextLevel() {
  savedDataController->SavedData().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  Save();
  onLevelChanged.Invoke();
  Quit();
}

void AppController::DebugRich() {
  savedDataController->SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, kDebugRichCoins);
  Save();
  onCurrenciesChanged.Invoke();
}

void AppController::DebugPoor() {
  savedDataController->SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 0);
  Save();
  onCurrenciesChanged.Invoke();
}

void AppController::OnGameStarted() {}

// A lost run can still set a best score; the level stays as it is.
void AppController::OnGameOver() {
  RegisterBestScore();
}

// Saves here even though RegisterBestScore can save as well, because that method returns early
// when the score is no record and the new level would stay unsaved. The next level is not prepared
// here; that waits for Quit or Restart.
void AppController::OnGameEnded() {
  savedDataController->SavedData().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  RegisterBestScore();
  Save();
  onLevelCleared.Invoke();
}

void AppController::OnWinCurrency(int count, engine::Transform* fromObj) {
  (void)fromObj;
  WinCurrencies(count);
}

void AppController::WinCurrencies(int count) {
  savedDataController->SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, count);
  Save();
  onCurrenciesChanged.Invoke();
}

void AppController::RegisterBestScore() {
  const std::int64_t score = coreGame->scoreController->Score();
  // A tie changes nothing: with a best of 120, a score of 120 returns here, while 121 is stored,
  // saved and announced.
  if (GetBestScore() >= score) return;
  savedDataController->SavedData().inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, score);
  Save();
  onBestScoreChanged.Invoke();
}

void AppController::Save() {
  savedDataController->SaveData();
}

ENGINE_FIELDS(AppController, engine::Component) {
  t.Field("coreGame", &AppController::coreGame);
  t.Field("savedDataController", &AppController::savedDataController);
  t.Field("metaDef", &AppController::metaDef);
  t.Field("needRestart", &AppController::needRestart, engine::FieldFlags::Runtime);
  // The names are plain strings, so renaming a method in C++ does not rename its entry here.
  t.Method("Go", &AppController::Go);
  t.Method("Quit", &AppController::Quit);
  t.Method("Restart", &AppController::Restart);
  t.Method("ResetData", &AppController::ResetData);
  t.Method("DebugNextLevel", &AppController::DebugNextLevel);
  t.Method("DebugRich", &AppController::DebugRich);
  t.Method("DebugPoor", &AppController::DebugPoor);
}
