/*
 * Points arrows at enemies that are out of view. After each frame the current section's enemies
 * are walked in order, Place works out where each one's arrow goes, and the next marker in the
 * pool is moved, turned and activated. Markers belong to no particular enemy: slots are handed out
 * anew each frame, and HideFrom switches off those left over.
 */
#include "game/ui/UIEdgeMarkers.h"

#include "engine/assets/TypeRegistry.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreController.h"

UIEdgeMarkers::Placement UIEdgeMarkers::Place(const engine::Camera& camera, engine::Vec3 world,
                                              engine::Vec2 screen, float inset) {
  Placement placement;
  const engine::Vec4 view = camera.ViewMatrix() * engine::Vec4(world, 1.0f);
  const engine::Vec3 viewport = camera.WorldToViewport(world);
  // View space has +z ahead here. Points nearer than the near plane count as behind, since their
  // projection is not used below.
  const bool ahead = view.z > camera.NearClip();
  if (ahead && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f)
    return placement;
  placement.outside = true;
  // Ahead: from the screen's centre toward the projection. Behind: the way it lies across
  // the view, tipped down by how far behind it is, so straight behind points down.
  engine::Vec2 d =
      ahead ? engine::Vec2((viewport.x - 0.5f) * screen.x, (viewport.y - 0.5f) * screen.y)
            : engine::Vec2(view.x, -std::abs(view.z) * 0.5f + std::min(view.y, 0.0f));
  // With almost no direction left, the division and the angle below would be meaningless, so down
  // is chosen.
  if (glm::dot(d, d) < 1e-8f) d = engine::Vec2(0.0f, -1.0f);
  // The floor of 1 keeps the box from turning inside out when the inset exceeds half the screen.
  const engine::Vec2 half = glm::max(screen * 0.5f - engine::Vec2(inset), engine::Vec2(1.0f));
  // Each ratio scales d until it meets a vertical or horizontal side of the inset box; the smaller
  // is the side met first. On a 1000 x 800 screen with inset 100, viewport (1.3, 0.75) gives d =
  // (800, 200), ratios 0.5 and 1.5, position (900, 500) and an angle of about 14 degrees. The huge
  // value stands for a side that is never met.
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  placement.at = screen * 0.5f + d * std::min(tx, ty);
  placement.angle = glm::degrees(std::atan2(d.y, d.x));
  return placement;
}

void UIEdgeMarkers::HideFrom(std::size_t first) {
  for (std::size_t i = first; i < markers.size(); ++i)
    if (engine::ui::Rect* marker = markers[i].TryGet())
      if (marker->Owner().ActiveSelf()) marker->Owner().SetActive(false);
}

void UIEdgeMarkers::OnEnabled() {
  HideFrom(0);
}

void UIEdgeMarkers::OnAfterFrame() {
  const CoreController* game = core.TryGet();
  const engine::Camera* camera = engine::Camera::Main();
  if (!game || !camera) {
    HideFrom(0);
    return;
  }
  const engine::Vec2 screen(static_cast<float>(engine::Screen::Width()),
                            static_cast<float>(engine::Screen::Height()));
  const engine::ui::Canvas* canvas = Owner().FindUp<engine::ui::Canvas>();
  // margin is in canvas units while Place works in pixels, hence the canvas scale.
  const float inset = margin * (canvas ? canvas->ScaleFactor() : 1.0f);
  std::size_t used = 0;
  for (const engine::Ref<AI>& enemy : game->CurrentSectionEnemies()) {
    if (used == markers.size()) break;
    const AI* ai = enemy.TryGet();
    if (!ai || ai->Dead() || !ai->Owner().ActiveInHierarchy()) continue;
    const engine::Vec3 body = ai->GetTransform().Position() + engine::Vec3(0, bodyHeight, 0);
    const Placement placement = Place(*camera, body, screen, inset);
    // Enemies in view use up no marker, so the pool is spent only on those that need an arrow.
    if (!placement.outside) continue;
    engine::ui::Rect* marker = markers[used].TryGet();
    if (!marker) continue;
    ++used;
    engine::Transform& transform = marker->GetTransform();
    transform.SetPosition(engine::Vec3(placement.at, transform.Position().z));
    transform.SetLocalRotation(
        glm::angleAxis(glm::radians(placement.angle), engine::Vec3(0, 0, 1)));
    if (!marker->Owner().ActiveSelf()) marker->Owner().SetActive(true);
  }
  // Also clears arrows shown last frame for enemies since dead or back in view.
  HideFrom(used);
}

ENGINE_FIELDS(UIEdgeMarkers, engine::Component) {
  t.Field("core", &UIEdgeMarkers::core);
  t.Field("markers", &UIEdgeMarkers::markers);
  t.Field("margin", &UIEdgeMarkers::margin);
  t.Field("bodyHeight", &UIEdgeMarkers::bodyHeight);
}
