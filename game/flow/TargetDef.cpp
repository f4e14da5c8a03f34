/*
 * Registers the tuning of enemies, their parts and flying objects under string names. Values for
 * characters and for objects sit side by side, the latter marked by a Cube suffix, so a change to
 * one kind leaves the other as it was.
 */
#include "game/flow/TargetDef.h"

#include "engine/assets/TypeRegistry.h"
#include "game/enemies/AI.h"

ENGINE_FIELDS(TargetDef, void) {
  // EnemySpawn::Spawn falls back on this template for a marker without its own, so it must be set
  // wherever such markers are used.
  t.Field("dollPrefab", &TargetDef::dollPrefab);
  t.Field("speedScaleUp", &TargetDef::speedScaleUp);
  t.Field("speedScaleUpCube", &TargetDef::speedScaleUpCube);
  t.Field("speedScaleDown", &TargetDef::speedScaleDown);
  t.Field("speedScaleDownCube", &TargetDef::speedScaleDownCube);
  t.Field("addForceUpLow", &TargetDef::addForceUpLow);
  t.Field("addForceUp", &TargetDef::addForceUp);
  t.Field("addForceCube", &TargetDef::addForceCube);
  t.Field("thresholdForAnimLowGravity", &TargetDef::thresholdForAnimLowGravity);
  t.Field("thresholdAllForRagdoll", &TargetDef::thresholdAllForRagdoll);
  t.Field("thresholdDisableAI", &TargetDef::thresholdDisableAI);
  t.Field("ifOnePieceIsFullActiveRagdoll", &TargetDef::ifOnePieceIsFullActiveRagdoll);
  t.Field("thresholdLegActiveRagdoll", &TargetDef::thresholdLegActiveRagdoll);
  t.Field("thresholdLegForRagdoll", &TargetDef::thresholdLegForRagdoll);
  t.Field("SizeDown", &TargetDef::SizeDown);
  // The section checks read this too: a waiting section's enemies must stand within this distance
  // less 1.5 m of the first waypoint, so 20 allows 18.5 m. Zero or less leaves this tuning out of
  // that check.
  t.Field("maxTargetDistance", &TargetDef::maxTargetDistance);
  t.Field("walkSpeed", &TargetDef::walkSpeed);
  t.Field("walkSpeedLowGravity", &TargetDef::walkSpeedLowGravity);
  t.Field("maxYBeforeForceDisableAI", &TargetDef::maxYBeforeForceDisableAI);
  t.Field("maxTimeBeforeForceDisableAI", &TargetDef::maxTimeBeforeForceDisableAI);
  t.Field("forceDirWhenLowUp", &TargetDef::forceDirWhenLowUp);
  t.Field("destroyWhenPosY", &TargetDef::destroyWhenPosY);
  t.Field("destroyOutOfSightAngle", &TargetDef::destroyOutOfSightAngle);
  t.Field("destroyReleasedWhenPosY", &TargetDef::destroyReleasedWhenPosY);
  t.Field("destroyBodyRadius", &TargetDef::destroyBodyRadius);
  t.Field("releasedJointSolverIterations", &TargetDef::releasedJointSolverIterations);
  t.Field("minTimeChangeDir", &TargetDef::minTimeChangeDir);
  t.Field("maxTimeChangeDir", &TargetDef::maxTimeChangeDir);
  // Each axis has its own pair: x is the lower bound and y the upper.
  t.Field("minMaxXForDir", &TargetDef::minMaxXForDir);
  t.Field("minMaxYForDir", &TargetDef::minMaxYForDir);
  t.Field("minMaxZForDir", &TargetDef::minMaxZForDir);
  t.Field("thresholdFlyCube", &TargetDef::thresholdFlyCube);
  t.Field("minMaxXForDirCube", &TargetDef::minMaxXForDirCube);
  t.Field("minMaxYForDirCube", &TargetDef::minMaxYForDirCube);
  t.Field("minMaxZForDirCube", &TargetDef::minMaxZForDirCube);
}
