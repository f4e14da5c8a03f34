#pragma once

namespace engine {
class DebugLineSystem;
class Scene;
}  // namespace engine

/// The level's authoring lines: straight lines between each section's consecutive waypoints,
/// and around a selected waypoint with a WaypointSafeZoneRadiusOverride a red sphere of
/// opacity 0.3 and of its radius.
class SectionLines {
 public:
  static void Draw(engine::Scene& scene, engine::DebugLineSystem& lines);
};
