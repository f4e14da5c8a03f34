/*
 * Draws debug lines along each section's waypoints, and a sphere for the selected object if it
 * carries a radius override. It only reads the scene.
 */
#include "game/level/SectionLines.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DebugLineSystem.h"
#include "game/level/Section.h"
#include "game/level/WaypointSafeZoneRadiusOverride.h"

namespace {
constexpr engine::Colour kPathColour{1.0f, 0.85f, 0.25f, 1.0f};
constexpr engine::Colour kSafeZoneColour{1.0f, 0.0f, 0.0f, 0.3f};
}  // namespace

void SectionLines::Draw(engine::Scene& scene, engine::DebugLineSystem& lines) {
  std::vector<Section*> sections;
  scene.FindAll(sections);
  for (const Section* section : sections) {
    // Reset for each section, so no line joins two sections.
    const engine::Transform* previous = nullptr;
    for (const auto& waypoint : section->playerWaypoints) {
      const engine::Transform* current = waypoint.TryGet();
      // An empty waypoint is bridged: A, empty, C gives one line from A to C.
      if (!current) continue;
      if (previous) lines.Line(previous->Position(), current->Position(), kPathColour);
      previous = current;
    }
  }
  const engine::SceneObject* selected = lines.selected.TryGet();
  if (!selected) return;
  if (const auto* zone = selected->Get<WaypointSafeZoneRadiusOverride>())
    lines.Sphere(selected->GetTransform().Position(), zone->radius, kSafeZoneColour);
}
