/*
 * Gives each visual its rect, hit test and cached screen-space mesh. BuildMesh compares the
 * current inputs with those recorded at the last build and returns the old mesh when they match.
 * Otherwise Populate draws in local space and the vertices are then moved to the screen.
 */
#include "engine/ui/Visual.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {
std::uint64_t rebuildCount = 0;
}

std::uint64_t Visual::RebuildCount() {
  return rebuildCount;
}

Rect& Visual::GetRect() const {
  if (!rect_) {
    rect_ = Owner().Get<Rect>();
    if (!rect_) rect_ = Owner().Add<Rect>();
  }
  return *rect_;
}

void Visual::OnCreate() {
  GetRect();
}

bool Visual::HitTest(Vec2 screenPoint) const {
  // Inside the rect's screen quad (convex, either winding): the corners go through the
  // cached world matrix, cheaper than inverting it.
  Vec2 c[4];
  GetRect().WorldCorners(c);
  bool anyPositive = false;
  bool anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = c[i];
    const Vec2 b = c[(i + 1) % 4];
    // The sign tells which side of edge a-b the point is on; 0 means on its line, so edges count
    // as inside.
    const float side = (b.x - a.x) * (screenPoint.y - a.y) - (b.y - a.y) * (screenPoint.x - a.x);
    anyPositive = anyPositive || side > 0.0f;
    anyNegative = anyNegative || side < 0.0f;
  }
  if (anyPositive && anyNegative) return false;
  // A quad squashed to a line or a point holds nothing.
  const float area = (c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[3].x - c[1].x) * (c[2].y - c[0].y);
  // For collinear corners every side can be 0 and pass the test above, hence this check of the
  // area from the diagonals.
  return area != 0.0f;
}

const Mesh& Visual::BuildMesh(const GroupState& groups) {
  Rect& rect = GetRect();
  const std::uint32_t rectVersion = rect.Version();
  const Transform& transform = Owner().GetTransform();
  const Mat4& toScreen = transform.LocalToWorld();
  Colour shown = color * tint_;
  // Group alpha goes into the packed colour, so a fading group triggers rebuilds through
  // builtColor_.
  shown.w *= groups.alpha;
  const std::uint32_t packed = PackColor(shown);
  // Asked outside the condition below, so short-circuiting cannot skip it when the visual is
  // already dirty.
  const bool changed = ContentChanged();
  if (!dirty_ && !changed && builtStamp_ == transform.ChangeStamp() && builtRect_ == rectVersion &&
      builtColor_ == packed)
    return mesh_;
  ++rebuildCount;
  dirty_ = false;
  builtStamp_ = transform.ChangeStamp();
  builtRect_ = rectVersion;
  builtColor_ = packed;
  mesh_.Clear();
  Populate(mesh_, shown);
  for (Vertex& v : mesh_.Vertices()) {
    const Vec4 p = toScreen * Vec4(v.position, 0.0f, 1.0f);
    v.position = Vec2(p.x, p.y);
  }
  return mesh_;
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Visual, engine::Component) {
  using engine::ui::Visual;
  t.Field("color", &Visual::color);
  t.Field("hitTarget", &Visual::hitTarget);
}
