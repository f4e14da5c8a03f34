#pragma once

#include <array>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/flow/CoreBehaviour.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class AI;
class FPSHoldInputsHandler;
class KillZone;
class Section;
class Weapon;

/// The player's rig: follows the current section's waypoints in order, hopping, and waits while a
/// living enemy is nearer than its target; turns with the aim, fires its weapons while the finger
/// is down, raises OnReachEnd past a section's last waypoint and onKilled once when an enemy
/// reaches it.
class Player : public CoreBehaviour {
  ENGINE_TYPE(Player)

 public:
  /// Most colliders one clear-way overlap test examines.
  static constexpr int kMaxOverlaps = 64;

  /// The rig's weapons; all fire together.
  std::vector<engine::Ref<Weapon>> weapons;
  /// The aiming handler on the rig's own object.
  engine::Ref<FPSHoldInputsHandler> inputsHandler;
  /// Raised when the section's last waypoint is reached.
  engine::Event<> OnReachEnd;
  /// Raised once, with the character that reached the rig.
  engine::Event<AI*> onKilled;
  /// Explicit advance orders not yet used.
  int forceAdvanceWaypointCount = 0;
  /// Index into the section's waypoints.
  int sectionWaypointIdx = 0;
  /// Metres from the rig to the target when it was chosen.
  float initialDistanceToTarget = 0.0f;
  /// Metres from the straight-line position to the target after the last step.
  float lastDistanceToTarget = 0.0f;

  /// True once killed; never reset for this rig.
  bool Dead() const { return dead; }

  /// Walks `newSection` from now on and chooses its first target.
  void PrepareSection(Section* newSection);
  /// Lets the rig advance.
  void StartMove() { isAdvancing = true; }
  /// An explicit order to go on to the next waypoint.
  void ForceNextWaypoint();
  /// Sends the rig straight to the current section's last waypoint.
  void EndLevel();

  void OnCreate() override;
  void OnFrame() override;
  void OnStep() override;

 private:
  void NextWaypoint();
  void UpdateTarget(engine::Transform* newTarget);
  void MoveToTargetWaypoint();
  engine::Vec3 GetActualMovePosition(engine::Vec3 straightPos);
  bool SafeToMoveTo(engine::Vec3 pos);
  bool CheckCharacterInCapsule(engine::Vec3 from, engine::Vec3 to, float radius);
  void OnKilled(AI* chara);

  engine::Ref<KillZone> gameOver;
  bool dead = false;
  engine::Ref<Section> section;
  bool isAdvancing = false;
  int enemyLayer = 0;
  bool bypassSafeMove = false;
  engine::Ref<engine::Transform> prevWaypoint;
  engine::Ref<engine::Transform> targetWaypoint;
  float moveToTargetRatio = 0.0f;
  float currentWaypointNearZoneRadius = 0.0f;
  engine::Vec3 moveStraightPos{0.0f};
  std::array<engine::Collider*, kMaxOverlaps> results{};
};
