#pragma once

#include "engine/core/Object.h"
#include "engine/math/Curve.h"

class Player;

/// Tuning of the player's rig.
struct PlayerDef {
  /// The rig template copied for each level.
  engine::Ref<Player> prefab;
  /// Unused by play.
  float startY = 0.0f;
  /// Degrees of aim for a drag over the full screen height; copied into the rig's handler.
  float aimSensibility = 0.0f;
  /// Radius of the clear zone around a waypoint before the rig moves to it, metres.
  float playerNearZoneRadius = 0.0f;
  /// Speed of the rig toward its waypoint, metres per second.
  float playerMoveSpeed = 0.0f;
  /// Unused by play.
  float moveRotationSpeed = 0.0f;
  /// Hop height onto the first waypoint of a new section, metres.
  float playerTransJumpYMax = 0.0f;
  /// Hop height onto every other waypoint, metres.
  float playerNormalJumpYMax = 0.0f;
  /// Hop profile over the fraction of a leg covered (0 to 1), times the hop height.
  engine::Curve playerJumpYCurve;
};
