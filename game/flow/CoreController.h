#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Pcg32.h"
#include "game/flow/CoreBehaviour.h"
#include "game/flow/GameStateType.h"
#include "game/progress/CoreCurrenciesController.h"
#include "toolkit/fsm/FiniteStateMachine.h"

namespace engine {
class Transform;
}

class AI;
class CamController;
class IInputsListener;
class Player;
class SampleTarget;
class ScoreController;
class Section;

/// Runs one level of play: builds it for a level index (sections drawn, laid end to end, the rig
/// and the enemies created), moves the game from section to section through six states, and
/// raises the outcome events. Owns the level's generator and seed, from which replays follow.
class CoreController : public CoreBehaviour {
  ENGINE_TYPE(CoreController)

 public:
  using SectionList = std::vector<engine::Ref<Section>>;
  using EnemyList = std::vector<engine::Ref<AI>>;

  CoreController();

  /// The tuning asset; names the same asset as CoreDef().
  engine::Ref<::CoreDef> def;
  engine::Ref<CamController> cam;
  engine::Ref<ScoreController> scoreController;

  engine::Event<> onWarmup;
  /// Raised by Go before the started state is entered.
  engine::Event<> onGameStarted;
  engine::Event<> onGameWon;
  engine::Event<> onGameOver;
  engine::Event<> onSectionCompleted;
  /// Raised once CurrentSectionIndex has advanced (to the section count after the last one).
  engine::Event<> onSectionChanged;

  /// When not empty, the next generated level's middle part; consumed by that generation.
  SectionList debugForcedLevel;

  CoreCurrenciesController currenciesController;
  Varn::LumoToolkit::FSM::FiniteStateMachine<GameStateType> GameStateMachine;
  GameStateType GS_WARMUP;
  GameStateType GS_STARTED;
  GameStateType GS_SECTION_ENDING;
  GameStateType GS_SECTION_TRANSTION;
  GameStateType GS_WON;
  GameStateType GS_GAME_OVER;

  Section* CurrentSection() const;
  int CurrentSectionIndex() const { return currentSectionIndex; }
  /// The level index last warmed up; 0 at first.
  std::int64_t CurrentLevelIdx() const { return currentLevelIdx; }
  /// Every enemy spawned for the level and not yet dead.
  const EnemyList& AllEnemies() const { return allEnemies; }
  /// The enemies found in the current section when it was warmed up.
  const EnemyList& CurrentSectionEnemies() const { return currentSectionEnemies; }
  Player* CurrentPlayer() const;
  /// The placed section copies, in play order.
  const SectionList& CurrentLevel() const { return currentLevel; }
  /// The templates of the level last generated, initial and final sections included.
  const SectionList& CurrentLevelPrefabs() const { return currentLevelPrefabs; }
  /// The ground that each warm-up moves to the level's lowest waypoint height (at most 0);
  /// null when the scene wires none.
  const engine::Transform* LowGround() const;

  /// Prepares level `levelIdx` (seed and replay rules) and builds it at once.
  void Warmup(std::int64_t levelIdx);
  /// Starts play of the warmed-up level.
  void Go();
  /// Draws the level's templates and lays them out under a new "Level" node.
  void GenerateLevel();
  /// The listener touch input goes to now: only the started state has one.
  IInputsListener* GetCurrentInputsListener() const;
  /// A target of the current section was hit: one point and one coin from it, and the section
  /// ends when it held at most one active target. Bindable: scenes wire a target's hit event to
  /// it; a null target is ignored.
  void OnHitTarget(SampleTarget* target);

  void OnCreate() override;
  void OnFrame() override;

 private:
  void EnterWarmup();
  void EnterGame();
  void UpdateSectionEnding();
  void EnterSectionTransition();
  void UpdateSectionTransition();
  void EnterWon();
  void EnterGameOver();
  void Cleanup();
  void CreateAllSection(const SectionList& templates);
  void CreatePlayer();
  bool IsCurrentRig(int instanceId) const;
  void CreateEnemies();
  void WarmupCurrentSection();
  void EndSection();
  void OnPlayerReachEnd();
  void OnPlayerKilled(AI* chara);
  /// Scores an enemy's first death in the section being played, through its SampleTarget.
  void ScoreKill(AI* enemy);
  bool CanEndSection() const;
  void BuildStates();

  engine::Ref<engine::Transform> dynamicCont;
  engine::Ref<engine::Transform> lowGround;
  engine::Ref<Section> currentSection;
  int currentSectionIndex = 0;
  std::int64_t currentLevelIdx = 0;
  EnemyList allEnemies;
  EnemyList currentSectionEnemies;
  engine::Ref<Player> currentPlayer;
  SectionList currentLevel;
  SectionList currentLevelPrefabs;
  engine::Ref<engine::Transform> levelRoot;
  engine::Pcg32 random;
  int currentSeed = 0;
};
