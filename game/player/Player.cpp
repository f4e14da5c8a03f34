#include "game/player/Player.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/level/WaypointSafeZoneRadiusOverride.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/KillZone.h"

namespace {
// Nearer than this to its target, the rig counts as standing on it.
constexpr float kReachedDistance = 0.1f;
}  // namespace

void Player::OnCreate() {
  enemyLayer = static_cast<int>(engine::Layers::Mask("Enemy"));
  inputsHandler->sensibility = RequireCoreDef().player.aimSensibility;
  isAdvancing = false;
  gameOver->onKill.Add([self = engine::Ref<Player>(this)](AI* chara) {
    if (self) self->OnKilled(chara);
  });
}

void Player::OnFrame() {
  const FPSHoldInputsHandler& handler = *inputsHandler;
  if (handler.IsDown() && handler.IsActive())
    GetTransform().SetRotation(engine::EulerToQuat(handler.TargetRotation()));
}

void Player::PrepareSection(Section* newSection) {
  section = newSection;
  sectionWaypointIdx = 0;
  if (!prevWaypoint)
    NextWaypoint();
  else
    UpdateTarget(newSection->playerWaypoints.at(0).Get());
}

void Player::NextWaypoint() {
  const auto& waypoints = section->playerWaypoints;
  prevWaypoint = waypoints.at(sectionWaypointIdx);
  ++sectionWaypointIdx;
  if (sectionWaypointIdx < static_cast<int>(waypoints.size())) {
    UpdateTarget(waypoints[sectionWaypointIdx].Get());
  } else {
    targetWaypoint = nullptr;
    OnReachEnd.Invoke();
  }
}

void Player::UpdateTarget(engine::Transform* newTarget) {
  targetWaypoint = newTarget;
  const engine::Vec3 position = GetTransform().Position();
  initialDistanceToTarget = glm::distance(position, newTarget->Position());
  lastDistanceToTarget = initialDistanceToTarget;
  moveStraightPos = position;
  const auto* radiusOverride = newTarget->Owner().Get<WaypointSafeZoneRadiusOverride>();
  currentWaypointNearZoneRadius =
      radiusOverride ? radiusOverride->radius : RequireCoreDef().player.playerNearZoneRadius;
}

void Player::ForceNextWaypoint() {
  bypassSafeMove = true;
  if (lastDistanceToTarget < kReachedDistance)
    NextWaypoint();
  else
    ++forceAdvanceWaypointCount;
}

void Player::EndLevel() {
  section->waitForNextWaypointExplicit = false;
  const auto& waypoints = section->playerWaypoints;
  prevWaypoint = waypoints.at(sectionWaypointIdx);
  sectionWaypointIdx = static_cast<int>(waypoints.size()) - 1;
  UpdateTarget(waypoints.at(sectionWaypointIdx).Get());
}

void Player::OnKilled(AI* chara) {
  if (dead) return;
  if (chara && chara->Dead()) return;
  dead = true;
  isAdvancing = false;
  onKilled.Invoke(chara);
}

ENGINE_FIELDS(Player, CoreBehaviour) {
  constexpr auto runtime = engine::FieldFlags::Runtime;
  t.Field("inputsHandler", &Player::inputsHandler);
  t.Field("gameOver", &Player::gameOver);
  t.Field("Dead", &Player::dead, runtime);
  t.Field("section", &Player::section, runtime);
  t.Field("isAdvancing", &Player::isAdvancing, runtime);
  t.Field("enemyLayer", &Player::enemyLayer, runtime);
  t.Field("bypassSafeMove", &Player::bypassSafeMove, runtime);
  t.Field("prevWaypoint", &Player::prevWaypoint, runtime);
  t.Field("targetWaypoint", &Player::targetWaypoint, runtime);
  t.Field("forceAdvanceWaypointCount", &Player::forceAdvanceWaypointCount, runtime);
  t.Field("sectionWaypointIdx", &Player::sectionWaypointIdx, runtime);
  t.Field("initialDistanceToTarget", &Player::initialDistanceToTarget, runtime);
  t.Field("lastDistanceToTarget", &Player::lastDistanceToTarget, runtime);
  t.Field("moveToTargetRatio", &Player::moveToTargetRatio, runtime);
  t.Field("currentWaypointNearZoneRadius", &Player::currentWaypointNearZoneRadius, runtime);
  t.Field("moveStraightPos", &Player::moveStraightPos, runtime);
}
