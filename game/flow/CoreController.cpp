/*
 * Builds a level and drives it through a state machine whose callbacks do most of the work. Warmup
 * settles the seed and enters the warm-up state, which clears the old level, places the sections
 * and creates the rig and enemies. Go then starts play. A section ends when its targets run out or
 * the rig reaches its end; after a delay, either the level is won or a timed transition leads into
 * the next section. OnCreate binds the callbacks, so it has to run before Warmup.
 */
#include "game/flow/CoreController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/enemies/AI.h"
#include "game/enemies/SampleTarget.h"
#include "game/flow/CoreDef.h"
#include "game/level/EnemySpawn.h"
#include "game/level/LevelGenerator.h"
#include "game/level/Section.h"
#include "game/player/CamController.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/Player.h"
#include "game/progress/ScoreController.h"
#include "toolkit/pooling/PoolsManager.h"

using Varn::LumoToolkit::Pooling::PoolsManager;

namespace {

// A copy of a template below `parent`; a copy that cannot be made stops the warm-up.
template <class T>
T* CopyOf(const T& original, engine::Transform& parent) {
  T* copy = engine::Clone(&original, &parent.Owner());
  if (!copy) throw std::runtime_error("could not copy '" + original.Owner().name + "'");
  return copy;
}

}  // namespace

CoreController::CoreController() : random(engine::Random::Generator().NextU32()) {}

Section* CoreController::CurrentSection() const {
  return currentSection.TryGet();
}

const engine::Transform* CoreController::LowGround() const {
  return lowGround.TryGet();
}

Player* CoreController::CurrentPlayer() const {
  return currentPlayer.TryGet();
}

void CoreController::OnCreate() {
  BuildStates();
  currenciesController.Setup(def->currencies);
  // Needed before the first Warmup: currentLevelIdx starts at 0, so with replays on, Warmup(0)
  // counts as the same level and keeps this seed.
  currentSeed = random.Next();
}

void CoreController::OnFrame() {
  GameStateMachine.Update();
}

void CoreController::BuildStates() {
  GS_WARMUP.startAction = [this] { EnterWarmup(); };
  GS_STARTED.startAction = [this] { EnterGame(); };
  GS_STARTED.getInputsListenerFunc = [this]() -> IInputsListener* {
    // Looked up on every call because each warm-up replaces the rig.
    Player* player = currentPlayer.TryGet();
    return player ? player->inputsHandler.TryGet() : nullptr;
  };
  GS_SECTION_ENDING.updateAction = [this] { UpdateSectionEnding(); };
  GS_SECTION_TRANSTION.startAction = [this] { EnterSectionTransition(); };
  GS_SECTION_TRANSTION.updateAction = [this] { UpdateSectionTransition(); };
  GS_WON.startAction = [this] { EnterWon(); };
  GS_GAME_OVER.startAction = [this] { EnterGameOver(); };
}

IInputsListener* CoreController::GetCurrentInputsListener() const {
  const GameStateType* state = GameStateMachine.CurrentState();
  if (!state || !state->getInputsListenerFunc) return nullptr;
  return state->getInputsListenerFunc();
}

void CoreController::Warmup(std::int64_t levelIdx) {
  const bool sameLevel = levelIdx == currentLevelIdx;
  // A new seed has to be drawn before the generator is reseeded below. With replays on, going from
  // level 3 to 4 draws one, while warming up 4 again keeps it.
  if (!def->replaySameLevelsAfterGameOver || !sameLevel) currentSeed = random.Next();
  // What stays in this list reaches the generator as the previous level's templates, so it is kept
  // only for a level that must avoid them.
  if (!def->removePreviousSectionsForNextGame || (def->replaySameLevelsAfterGameOver && sameLevel))
    currentLevelPrefabs.clear();
  random = engine::Pcg32(static_cast<std::uint64_t>(currentSeed));
  currentLevelIdx = levelIdx;
  GameStateMachine.SetState(&GS_WARMUP);
}

// The order matters: the rig is prepared for the current section, so the sections come first, and
// CreateEnemies switches every enemy off before WarmupCurrentSection switches the first section's
// back on. A level without sections fails at the at() call with std::out_of_range.
void CoreController::EnterWarmup() {
  Cleanup();
  GenerateLevel();
  currentSection = currentLevel.at(currentSectionIndex);
  CreatePlayer();
  CreateEnemies();
  engine::Transform* rig = &currentPlayer->GetTransform();
  for (const auto& enemy : allEnemies) enemy->target = rig;
  WarmupCurrentSection();
  cam->Setup(rig);
  onWarmup.Invoke();
}

void CoreController::Cleanup() {
  scoreController->Reset();
  currenciesController.Reset();
  PoolsManager::ReleaseAllPooledChildren(dynamicCont.Get());
  engine::SceneObject& container = dynamicCont->Owner();
  // The children are listed first, so a release that detaches one cannot upset the index loop.
  std::vector<engine::SceneObject*> children;
  children.reserve(static_cast<std::size_t>(container.ChildCount()));
  for (int i = 0; i < container.ChildCount(); ++i) children.push_back(container.Child(i));
  for (engine::SceneObject* child : children) PoolsManager::ReleaseObject(child);
}

void CoreController::GenerateLevel() {
  SectionList templates = LevelGenerator::GenerateLevel(*def, currentLevelIdx, random,
                                                        debugForcedLevel, currentLevelPrefabs);
  debugForcedLevel.clear();
  currentLevelPrefabs = std::move(templates);
  currentSectionIndex = 0;
  CreateAllSection(currentLevelPrefabs);

  // Starting from 0 keeps the ground from rising above it: lowest points of 2 and 1 give 0, while
  // -3 and 1 give -3.
  float lowest = 0.0f;
  for (const auto& section : currentLevel) lowest = std::min(lowest, section->LowestPointY());
  engine::Vec3 groundPosition = lowGround->Position();
  groundPosition.y = lowest;
  lowGround->SetPosition(groundPosition);
}

void CoreController::CreateAllSection(const SectionList& templates) {
  engine::SceneObject& container = dynamicCont->Owner();
  engine::SceneObject* level = engine::SceneObject::CreateIn(container.GetScene(), "Level");
  level->SetParent(&container, true);
  levelRoot = &level->GetTransform();
  currentLevel.clear();

  engine::Vec3 previousEnd{0.0f};
  engine::Vec3 previousDirection{0.0f};
  for (const auto& sectionTemplate : templates) {
    Section* copy = CopyOf(*sectionTemplate, *levelRoot);
    copy->Owner().name = sectionTemplate->Owner().name;
    engine::Transform& placement = copy->GetTransform();
    // The offset runs from the section's origin to its start point, and subtracting it puts the
    // start, not the origin, at the joint. With the previous end at z 20 facing +z, a total gap of
    // 3 and an offset of -3, the origin goes to 26 and the start to 23. The first section has no
    // previous direction, so its start lands on the world origin without a gap.
    const engine::Vec3 offset = copy->Start().Position() - placement.Position();
    placement.SetPosition(previousEnd - offset +
                          previousDirection * (def->sectionDelta + copy->addDistance));
    copy->Setup(*def);
    currentLevel.emplace_back(copy);
    previousEnd = copy->End().Position();
    previousDirection = copy->End().Forward();
  }
}

void CoreController::CreatePlayer() {
  Player* player = CopyOf(*def->player.prefab, *dynamicCont);
  currentPlayer = player;
  // The first section's start was placed at this same point.
  player->GetTransform().SetPosition(engine::Vec3(0.0f));
  player->PrepareSection(currentSection.Get());
  // A replaced rig lingers until the end of the frame; only the current one drives the flow.
  const int rig = player->InstanceId();
  player->OnReachEnd.Add([self = engine::Ref<CoreController>(this), rig] {
    if (self && self->IsCurrentRig(rig)) self->OnPlayerReachEnd();
  });
  player->onKilled.Add([self = engine::Ref<CoreController>(this), rig](AI* chara) {
    if (self && self->IsCurrentRig(rig)) self->OnPlayerKilled(chara);
  });
}

bool CoreController::IsCurrentRig(int instanceId) const {
  const Player* player = currentPlayer.TryGet();
  return player && player->InstanceId() == instanceId;
}

void CoreController::CreateEnemies() {
  allEnemies.clear();
  const engine::Ref<CoreController> self(this);
  // Searching only below the new level node leaves out spawns of the level just released.
  for (EnemySpawn* spawn : levelRoot->Owner().FindAllDown<EnemySpawn>()) {
    if (!spawn->ActiveAndEnabled()) continue;
    AI* enemy = spawn->Spawn(*def);
    enemy->OnDie.Add([self, dying = engine::Ref<AI>(enemy)] {
      if (!self) return;
      // Removed before scoring, because the score may end the section and its listeners should no
      // longer find this enemy in the list. The current section's own list is not trimmed here,
      // which is why EnterGame checks each reference.
      std::erase(self->allEnemies, dying);
      self->ScoreKill(dying.TryGet());
    });
    enemy->ActiveAI(false);
    allEnemies.emplace_back(enemy);
  }
}

void CoreController::WarmupCurrentSection() {
  currentSectionEnemies.clear();
  for (AI* enemy : currentSection->Owner().FindAllDown<AI>()) {
    if (!enemy->ActiveAndEnabled()) continue;
    enemy->ActiveAI(true);
    currentSectionEnemies.emplace_back(enemy);
  }
}

// Needs a warmed-up level, since both the started state and the last line use its rig.
void CoreController::Go() {
  onGameStarted.Invoke();
  GameStateMachine.SetState(&GS_STARTED);
  currentPlayer->inputsHandler->SetActive(true);
}

// Runs once per section, not once per level: the transition enters the started state too, without
// passing through Go.
void CoreController::EnterGame() {
  engine::Log::Info("Enter Game");
  Player* player = currentPlayer.Get();
  for (const auto& ref : currentSectionEnemies) {
    // An enemy of this section may already have been shot and have floated away.
    AI* enemy = ref.TryGet();
    if (!enemy) continue;
    enemy->ActiveAI(true);
    enemy->target = &player->GetTransform();
    enemy->StartSection(currentSection.Get(), player);
  }
  player->StartMove();
}

void CoreController::EndSection() {
  // The state changes before the event is raised, so a listener that causes another end request is
  // stopped by CanEndSection.
  GameStateMachine.SetState(&GS_SECTION_ENDING);
  onSectionCompleted.Invoke();
}

void CoreController::OnPlayerReachEnd() {
  if (CanEndSection()) EndSection();
}

bool CoreController::CanEndSection() const {
  // A section ends once: its last target and the rig reaching its end may both come, in either
  // order. Once the level is won or lost nothing ends any more.
  const GameStateType* state = GameStateMachine.CurrentState();
  return state != &GS_SECTION_ENDING && state != &GS_WON && state != &GS_GAME_OVER;
}

void CoreController::UpdateSectionEnding() {
  // The comparison is strict: with a duration of 0.5, a frame at 0.49 seconds stays and one at
  // 0.51 moves on.
  if (GameStateMachine.GetCurrentStateDuration() > def->sectionEndingDuration)
    GameStateMachine.SetState(&GS_SECTION_TRANSTION);
}

void CoreController::EnterSectionTransition() {
  ++currentSectionIndex;
  // Listeners already see the new index, but CurrentSection still returns the finished section.
  onSectionChanged.Invoke();
  // In a level of three sections, ending the last one raises the index from 2 to 3 and wins. The
  // return is needed because at(3) would throw.
  if (currentSectionIndex >= static_cast<int>(currentLevelPrefabs.size())) {
    GameStateMachine.SetState(&GS_WON);
    return;
  }
  currentSection = currentLevel.at(currentSectionIndex);
  WarmupCurrentSection();
  currentPlayer->PrepareSection(currentSection.Get());
}

void CoreController::UpdateSectionTransition() {
  if (GameStateMachine.GetCurrentStateDuration() > def->sectionTransitionDuration)
    GameStateMachine.SetState(&GS_STARTED);
}

void CoreController::EnterWon() {
  engine::Log::Info("VICTORY");
  onGameWon.Invoke();
}

void CoreController::OnPlayerKilled(AI* chara) {
  (void)chara;
  GameStateMachine.SetState(&GS_GAME_OVER);
}

void CoreController::EnterGameOver() {
  engine::Log::Info("GAME OVER");
  onGameOver.Invoke();
}

void CoreController::ScoreKill(AI* enemy) {
  // One point and one coin per enemy: its marker is spent by the first death, and only a death
  // in the section being played counts (not one after the level is over).
  SampleTarget* target = enemy ? enemy->Get<SampleTarget>() : nullptr;
  if (!target || !target->Enabled()) return;
  const GameStateType* state = GameStateMachine.CurrentState();
  if (state == &GS_WON || state == &GS_GAME_OVER) return;
  // An enemy belongs to the nearest section above it in the scene tree.
  if (enemy->Owner().FindUp<Section>() != currentSection.TryGet()) return;
  // The marker is switched off only after this call, because OnHitTarget counts it among the
  // active targets.
  OnHitTarget(target);
  target->SetEnabled(false);
}

void CoreController::OnHitTarget(SampleTarget* target) {
  if (!target) {
    engine::Log::Warning("OnHitTarget without a target; ignored", this);
    return;
  }
  engine::Transform* node = &target->GetTransform();
  scoreController->IncScore(1, node, ScoreController::ScoreType::DEFAULT_SCORE);
  currenciesController.WinCurrency(1, node);
  int activeTargets = 0;
  for (SampleTarget* t : currentSection->Owner().FindAllDown<SampleTarget>())
    if (t->ActiveAndEnabled()) ++activeTargets;
  // The target just hit is still active when ScoreKill calls, hence 1 and not 0. Three enemies
  // killed in turn give counts of 3, 2 and 1, and the third ends the section.
  if (activeTargets <= 1 && CanEndSection()) EndSection();
}

ENGINE_FIELDS(CoreController, CoreBehaviour) {
  t.Field("def", &CoreController::def);
  t.Field("cam", &CoreController::cam);
  t.Field("scoreController", &CoreController::scoreController);
  t.Field("dynamicCont", &CoreController::dynamicCont);
  t.Field("lowGround", &CoreController::lowGround);
  t.Field("CurrentSectionIndex", &CoreController::currentSectionIndex, engine::FieldFlags::Runtime);
  t.Field("CurrentLevelIdx", &CoreController::currentLevelIdx, engine::FieldFlags::Runtime);
  t.Field("currentSeed", &CoreController::currentSeed, engine::FieldFlags::Runtime);
  // Registered by name so that scene data can bind a hit event to it.
  t.Method("OnHitTarget", &CoreController::OnHitTarget);
}
