#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class CoreController;
class MetaDef;
class SavedDataController;

/// The application's root: sets the frame rate, warms up the saved level when it starts, turns
/// the core game's outcomes into saved progress (level index, best score, coins) and offers
/// the operations the screens call. One per game scene.
class AppController : public engine::Component {
  ENGINE_TYPE(AppController)

 public:
  engine::Ref<CoreController> coreGame;
  engine::Ref<SavedDataController> savedDataController;
  /// Not read.
  engine::Ref<MetaDef> metaDef;

  /// Raised on every Quit: the game is back in the menu state.
  engine::Event<> onGameExited;
  /// Raised after the saved coin count changed.
  engine::Event<> onCurrenciesChanged;
  /// Raised after the saved level index changed outside a won level (debug, reset).
  engine::Event<> onLevelChanged;
  /// Raised after a won level has been saved.
  engine::Event<> onLevelCleared;
  /// Raised after a new best score has been saved.
  engine::Event<> onBestScoreChanged;
  /// Restart request, served on the next frame.
  bool needRestart = false;

  /// Starts play of the warmed-up level.
  void Go();
  /// Back to the menu state: raises onGameExited, then warms up the saved level.
  void Quit();
  /// Quit, then Go at once.
  void Restart();
  /// The saved 0-based index of the level to play next.
  std::int64_t GetPlayerLevel();
  std::int64_t GetBestScore();
  std::int64_t GetCurrencies();
  /// Clears the preferences and the saved data, announces the change and quits.
  void ResetData();
  void DebugNextLevel();
  void DebugRich();
  void DebugPoor();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void OnGameStarted();
  void OnGameOver();
  void OnGameEnded();
  void OnWinCurrency(int count, engine::Transform* fromObj);
  void WinCurrencies(int count);
  void RegisterBestScore();
  void Save();
};
