#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"

class AI;

/// Tuning of enemies, their inflatable parts and inflatable objects, and the fly-away drift.
/// Ratios are inflation fractions, 0 to 1.
struct TargetDef {
  /// The enemy template spawned at every spawn point.
  engine::Ref<AI> dollPrefab;
  /// Inflation speed of a hit part, scaled by the part's own ratio.
  float speedScaleUp = 0.0f;
  /// Inflation speed of a hit object.
  float speedScaleUpCube = 0.0f;
  /// Deflation speed of a part.
  float speedScaleDown = 0.0f;
  /// Deflation speed of an object.
  float speedScaleDownCube = 0.0f;
  /// Velocity factor of a flying character while it still rises.
  float addForceUpLow = 0.0f;
  /// Velocity factor of a flying character once it has stopped rising.
  float addForceUp = 0.0f;
  /// Velocity and spin factor of a flying object.
  float addForceCube = 0.0f;
  /// Mean inflation of arms, head and body for the low-gravity pose.
  float thresholdForAnimLowGravity = 0.0f;
  /// Mean inflation of all seven parts for death.
  float thresholdAllForRagdoll = 0.0f;
  /// Mean inflation of all seven parts that releases a rising body.
  float thresholdDisableAI = 0.0f;
  /// One full part kills the character.
  bool ifOnePieceIsFullActiveRagdoll = false;
  /// Enables the leg test of thresholdLegForRagdoll.
  bool thresholdLegActiveRagdoll = false;
  /// Mean inflation of the legs for death.
  float thresholdLegForRagdoll = 0.0f;
  /// Parts of a flying target deflate over time.
  bool SizeDown = false;
  /// An enemy walks at the rig only while nearer than this, metres.
  float maxTargetDistance = 0.0f;
  /// Walking speed, metres per second.
  float walkSpeed = 0.0f;
  /// Walking speed in the low-gravity pose, metres per second.
  float walkSpeedLowGravity = 0.0f;
  /// Upper-body height above which a rising body is released, metres.
  float maxYBeforeForceDisableAI = 0.0f;
  /// Seconds after death at which a rising body is released.
  float maxTimeBeforeForceDisableAI = 3.0f;
  /// First drift direction of a character that starts to fly.
  engine::Vec3 forceDirWhenLowUp{0.0f};
  /// A dead character goes once its upper body is above this height and out of sight (see
  /// destroyOutOfSightAngle), or below its negative.
  float destroyWhenPosY = 0.0f;
  /// Degrees from the middle of the view beyond which a body is out of sight on the screen
  /// shapes the game is played on (beyond the corners of the tallest phone and of a 16:9
  /// landscape window); 0: a body above the band goes whether in sight or not.
  float destroyOutOfSightAngle = 0.0f;
  /// Height above which a released dead character (one no longer holding the rig back) goes
  /// once out of sight, lower than destroyWhenPosY since nobody watches it there; it applies
  /// only with destroyOutOfSightAngle set (0: destroyWhenPosY holds for every dead body).
  float destroyReleasedWhenPosY = 0.0f;
  /// Metres around its upper body that a dead character may reach, inflated limbs and all: the
  /// whole of it must be out of sight.
  float destroyBodyRadius = 0.0f;
  /// Solver passes each step for the joints of a released body, which nothing pushes on but its
  /// drift (0: the physics world's).
  int releasedJointSolverIterations = 0;
  /// Shortest seconds between two random drift directions.
  float minTimeChangeDir = 0.0f;
  /// Longest seconds between two random drift directions.
  float maxTimeChangeDir = 0.0f;
  /// Range (min, max) of the x of a character's drift direction.
  engine::Vec2 minMaxXForDir{0.0f};
  /// Range (min, max) of the y of a character's drift direction.
  engine::Vec2 minMaxYForDir{0.0f};
  /// Range (min, max) of the z of a character's drift direction.
  engine::Vec2 minMaxZForDir{0.0f};
  /// Inflation at which an object starts to fly.
  float thresholdFlyCube = 0.0f;
  /// Range (min, max) of the x of an object's drift direction.
  engine::Vec2 minMaxXForDirCube{0.0f};
  /// Range (min, max) of the y of an object's drift direction.
  engine::Vec2 minMaxYForDirCube{0.0f};
  /// Range (min, max) of the z of an object's drift direction.
  engine::Vec2 minMaxZForDirCube{0.0f};
};
