/*
 * Works out each rectangle's size and local position from its parent's, on demand. Setters only
 * mark the rect dirty and raise a shared epoch. Reads go through Layout, which returns at once if
 * the epoch, the transform stamp and the screen size are as it last saw them; otherwise Work
 * brings the parent up to date first, then this rect. A version number that grows with the size
 * tells children to follow.
 */
#include "engine/ui/Rect.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {
std::uint64_t layoutCount = 0;
// Grows with every change to any rect or canvas; with the transforms' stamp and the screen
// size it tells a rect checked since that nothing above it can have changed.
std::uint64_t epoch = 1;
}  // namespace

void Rect::InvalidateAll() {
  ++epoch;
}

// The flag makes this rect recompute; the epoch makes every other rect look again, which is how
// its children find out.
void Rect::MarkDirty() {
  dirty_ = true;
  ++epoch;
}

std::uint64_t Rect::LayoutCount() {
  return layoutCount;
}

void Rect::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  MarkDirty();
}
void Rect::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  MarkDirty();
}
void Rect::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  MarkDirty();
}
void Rect::SetPivot(Vec2 v) {
  pivot_ = v;
  MarkDirty();
}
Vec2 Rect::Offset() const {
  SyncFromTransform();
  return offset_;
}
void Rect::SetOffset(Vec2 v) {
  // Takes in any direct move of the transform first; otherwise the next sync would add that old
  // move to the new offset.
  SyncFromTransform();
  offset_ = v;
  MarkDirty();
}
void Rect::SetSizeBeyondAnchors(Vec2 v) {
  size_ = v;
  MarkDirty();
}
void Rect::SetSize(Vec2 size) {
  // The difference below needs the current size. In a parent 320 wide, a stretched rect with -20
  // is 300 wide; asking for 200 makes it -120, and 320 - 120 is 200.
  Layout();
  size_ += size - laid_;
  MarkDirty();
}

Rect* Rect::ParentRect() const {
  const SceneObject* parent = Owner().Parent();
  if (parent != parentObject_ || (parentRect_.IsSet() && !parentRect_)) {
    parentObject_ = parent;
    parentRect_ = parent ? parent->Get<Rect>() : nullptr;
    dirty_ = true;
  }
  return parentRect_.TryGet();
}

// Someone moved the transform itself (alignment helpers, animation): the offset
// follows, as if it had been set.
void Rect::SyncFromTransform() const {
  // Until layout has written a position, there is nothing to compare the transform with.
  if (!wrote_) return;
  const Vec3 local = Owner().GetTransform().LocalPosition();
  const Vec2 moved = Vec2(local.x, local.y) - written_;
  if (moved.x == 0.0f && moved.y == 0.0f) return;
  const_cast<Rect*>(this)->offset_ += moved;
  written_ = Vec2(local.x, local.y);
}

// Gives a root rect its size from outside instead of from anchors. The version grows only on a
// real change, so children are not laid out again for nothing.
void Rect::SetRootSize(Vec2 size) {
  if (size != laid_) {
    laid_ = size;
    ++version_;
  }
  dirty_ = false;
}

void Rect::Layout() const {
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (checkedEpoch_ == epoch && checkedStamp_ == Transform::LatestChangeStamp() &&
      checkedScreen_ == screen)
    return;
  Work();
  checkedEpoch_ = epoch;
  // Read after Work, which may itself move transforms; an earlier stamp would already be out of
  // date at the next read.
  checkedStamp_ = Transform::LatestChangeStamp();
  checkedScreen_ = screen;
}

void Rect::Work() const {
  Rect* parent = ParentRect();
  // A canvas without a parent rect takes its size from the canvas; one inside another rect is laid
  // out like any other.
  if (canvas_ && !parent) {
    canvas_->Refresh();
    return;
  }
  Vec2 parentSize(0.0f);
  Vec2 parentPivot(0.5f);
  std::uint32_t parentVersion = 0;
  if (parent) {
    parent->Layout();
    parentSize = parent->laid_;
    parentPivot = parent->pivot_;
    parentVersion = parent->version_;
  }
  SyncFromTransform();
  // Versions start at 1, so 0 stands for having no parent rect.
  if (!dirty_ && parentVersion == parentVersion_) return;
  ++layoutCount;
  // Local positions count from the parent's pivot. For a parent 400 wide with pivot 0.5, the left
  // side is -200; anchors 0 and 1 span -200 to 200, and a size of -20 gives 380.
  const Vec2 parentMin = -parentPivot * parentSize;
  const Vec2 anchorMinPos = parentMin + anchorMin_ * parentSize;
  const Vec2 anchorMaxPos = parentMin + anchorMax_ * parentSize;
  const Vec2 size = (anchorMax_ - anchorMin_) * parentSize + size_;
  const Vec2 position = anchorMinPos + (anchorMaxPos - anchorMinPos) * pivot_ + offset_;
  Transform& transform = Owner().GetTransform();
  const Vec3 local = transform.LocalPosition();
  // Written only when different, so that an unchanged layout does not count as a transform change.
  if (local.x != position.x || local.y != position.y)
    transform.SetLocalPosition(Vec3(position, local.z));
  written_ = position;
  wrote_ = true;
  if (size != laid_) {
    laid_ = size;
    ++version_;
  }
  parentVersion_ = parentVersion;
  dirty_ = false;
}

Vec2 Rect::Size() const {
  Layout();
  return laid_;
}

std::uint32_t Rect::Version() const {
  Layout();
  return version_;
}

Box Rect::LocalRect() const {
  Layout();
  return {-pivot_ * laid_, laid_};
}

void Rect::WorldCorners(Vec2 (&out)[4]) const {
  // Comes before the transform is used, because it runs the layout that may still move it.
  const Box box = LocalRect();
  const Transform& transform = Owner().GetTransform();
  const Vec2 local[4] = {box.min, Vec2(box.min.x, box.Max().y), box.Max(),
                         Vec2(box.Max().x, box.min.y)};
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = transform.TransformPoint(Vec3(local[i], 0.0f));
    out[i] = Vec2(p.x, p.y);
  }
}

// A rotated rect gets the upright box around its corners, which is larger than the rect itself.
Box Rect::WorldRect() const {
  Vec2 corners[4];
  WorldCorners(corners);
  Vec2 lo = corners[0];
  Vec2 hi = corners[0];
  for (const Vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Rect, engine::Component) {
  using engine::ui::Rect;
  // These point straight at the members, so writing through them skips the setters, and MarkDirty
  // has to follow.
  t.Field("anchorMin", &Rect::anchorMin_);
  t.Field("anchorMax", &Rect::anchorMax_);
  t.Field("pivot", &Rect::pivot_);
  t.Field("offset", &Rect::offset_);
  t.Field("size", &Rect::size_);
}
