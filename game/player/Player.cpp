/*
 * Walks the rig along a section's waypoints and applies the aim and the trigger. Once
 * PrepareSection has set the section, UpdateTarget records the distance to the chosen waypoint,
 * and each physics step moves moveStraightPos towards it; the remaining distance and the hopping
 * position are both derived from that point. On arrival the rig goes on by itself, or waits for
 * ForceNextWaypoint if the section asks for it. Aiming and firing run separately in OnFrame,
 * whether or not the rig is moving.
 */
#include "game/player/Player.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/level/WaypointSafeZoneRadiusOverride.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/KillZone.h"
#include "game/player/Weapon.h"

namespace {
// Nearer than this to its target, the rig counts as standing on it.
constexpr float kReachedDistance = 0.1f;
}  // namespace

void Player::OnCreate() {
  enemyLayer = static_cast<int>(engine::Layers::Mask("Enemy"));
  inputsHandler->sensibility = RequireCoreDef().player.aimSensibility;
  isAdvancing = false;
  // The handler holds a Ref instead of a bare pointer, so a kill reported after the rig is gone
  // does nothing.
  gameOver->onKill.Add([self = engine::Ref<Player>(this)](AI* chara) {
    if (self) self->OnKilled(chara);
  });
}

void Player::OnFrame() {
  const FPSHoldInputsHandler& handler = *inputsHandler;
  // The weapons follow the finger even when aiming is off; only the turn below needs IsActive.
  for (const auto& weapon : weapons) weapon->SetIsShooting(handler.IsDown());
  if (handler.IsDown() && handler.IsActive())
    GetTransform().SetRotation(engine::EulerToQuat(handler.TargetRotation()));
}

void Player::PrepareSection(Section* newSection) {
  section = newSection;
  sectionWaypointIdx = 0;
  // With no previous waypoint the rig counts as standing on waypoint 0, so NextWaypoint makes
  // waypoint 1 the target. Later sections start with the leg to their waypoint 0.
  if (!prevWaypoint)
    NextWaypoint();
  else
    UpdateTarget(newSection->playerWaypoints.at(0).Get());
}

void Player::NextWaypoint() {
  const auto& waypoints = section->playerWaypoints;
  prevWaypoint = waypoints.at(sectionWaypointIdx);
  ++sectionWaypointIdx;
  // With three waypoints, leaving index 1 targets waypoint 2; leaving index 2 gives 3, which is
  // past the end.
  if (sectionWaypointIdx < static_cast<int>(waypoints.size())) {
    UpdateTarget(waypoints[sectionWaypointIdx].Get());
  } else {
    // Cleared before the event, so a target chosen by a handler through PrepareSection is not
    // wiped afterwards.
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

void Player::OnStep() {
  if (isAdvancing) MoveToTargetWaypoint();
}

void Player::MoveToTargetWaypoint() {
  engine::Transform* target = targetWaypoint.TryGet();
  if (!target || initialDistanceToTarget == 0.0f) return;
  // The hop curve's input, taken from the distance left after the previous step: 4 m left of 10
  // gives 1 - 4/10 = 0.6.
  moveToTargetRatio = 1.0f - lastDistanceToTarget / initialDistanceToTarget;
  // Standing on the target and waiting for an explicit order; ForceNextWaypoint moves on from here
  // by itself.
  if (lastDistanceToTarget < kReachedDistance) return;
  const engine::Vec3 targetPosition = target->Position();
  if (!bypassSafeMove && !SafeToMoveTo(targetPosition)) return;
  moveStraightPos =
      engine::MoveTowards(moveStraightPos, targetPosition,
                          RequireCoreDef().player.playerMoveSpeed * GetClock().Delta());
  // The hop goes only into the shown position. Were it added to moveStraightPos, each step would
  // pile its height on the last.
  GetTransform().SetPosition(GetActualMovePosition(moveStraightPos));
  lastDistanceToTarget = glm::distance(moveStraightPos, targetPosition);
  if (lastDistanceToTarget >= kReachedDistance) return;
  // The bypass covers the rest of one leg; the next is checked for enemies again unless a new
  // order comes.
  bypassSafeMove = false;
  if (!section->waitForNextWaypointExplicit) {
    NextWaypoint();
  } else if (forceAdvanceWaypointCount > 0) {
    // Uses up an order that was counted while the rig was still on its way.
    --forceAdvanceWaypointCount;
    NextWaypoint();
  }
}

engine::Vec3 Player::GetActualMovePosition(engine::Vec3 straightPos) {
  const PlayerDef& tuning = RequireCoreDef().player;
  // The leg onto a new section's first waypoint hops higher.
  const float hop =
      sectionWaypointIdx == 0 ? tuning.playerTransJumpYMax : tuning.playerNormalJumpYMax;
  straightPos.y += hop * tuning.playerJumpYCurve.Evaluate(moveToTargetRatio);
  return straightPos;
}

bool Player::SafeToMoveTo(engine::Vec3 pos) {
  const engine::Vec3 rig = GetTransform().Position();
  const float distance = glm::distance(rig, pos);
  // The tall capsule makes height matter little. Its radius is the distance to the target in every
  // direction: with the target 8 m away, a blocking enemy 5 m behind the rig stops it too.
  if (CheckCharacterInCapsule(rig + engine::Vec3(0, -50, 0), rig + engine::Vec3(0, 50, 0),
                              distance))
    return false;
  // The second test keeps the destination itself clear, by the radius UpdateTarget chose for this
  // waypoint.
  return !CheckCharacterInCapsule(pos + engine::Vec3(0, -10, 0), pos + engine::Vec3(0, 10, 0),
                                  currentWaypointNearZoneRadius);
}

bool Player::CheckCharacterInCapsule(engine::Vec3 from, engine::Vec3 to, float radius) {
  const int count = GetRuntime().System<engine::PhysicsSystem>().OverlapCapsule(
      from, to, radius, static_cast<std::uint32_t>(enemyLayer), results);
  for (int i = 0; i < count; ++i) {
    const AI* chara = AI::Of(results[i]->Owner());
    if (!chara) continue;
    if (!chara->Dead() && chara->isActive() && chara->CanMove()) return true;
    // A flying enemy with needDisable() set blocks the way even if it is dead, inactive or unable
    // to move.
    if (chara->isFly() && chara->needDisable()) return true;
  }
  return false;
}

void Player::ForceNextWaypoint() {
  bypassSafeMove = true;
  // Once on the target, MoveToTargetWaypoint returns early and would never use a counted order, so
  // the rig goes on at once.
  if (lastDistanceToTarget < kReachedDistance)
    NextWaypoint();
  else
    ++forceAdvanceWaypointCount;
}

void Player::EndLevel() {
  // With the wait off, arriving at the last waypoint calls NextWaypoint, which runs past the end
  // and raises OnReachEnd.
  section->waitForNextWaypointExplicit = false;
  const auto& waypoints = section->playerWaypoints;
  prevWaypoint = waypoints.at(sectionWaypointIdx);
  sectionWaypointIdx = static_cast<int>(waypoints.size()) - 1;
  UpdateTarget(waypoints.at(sectionWaypointIdx).Get());
}

void Player::OnKilled(AI* chara) {
  if (dead) return;
  // An enemy that is already dead cannot kill by entering the volume.
  if (chara && chara->Dead()) return;
  // Set before the event, so handlers see Dead() as true and a second kill raised from one of them
  // is ignored.
  dead = true;
  isAdvancing = false;
  onKilled.Invoke(chara);
}

ENGINE_FIELDS(Player, CoreBehaviour) {
  constexpr auto runtime = engine::FieldFlags::Runtime;
  t.Field("weapons", &Player::weapons);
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
