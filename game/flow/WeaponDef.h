#pragma once

/// Tuning of the beam weapon.
struct WeaponDef {
  /// Minimum seconds between two beam shots.
  float cooldown = 0.0f;
  /// Radius of a shot's sphere cast, metres.
  float bulletCastRadius = 0.0f;
  /// Length of a shot's sphere cast, metres.
  float maxDistRaycast = 0.0f;
};
