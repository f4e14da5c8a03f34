#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine::ui {

class Canvas;

/// An axis-aligned rectangle: lower-left corner and size.
struct Box {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

/// The UI rectangle of a scene object, placed in its parent's rectangle: anchors (fractions
/// of the parent's size, min and max), a pivot (fraction of its own size), the pivot's offset
/// from the anchors (`offset`) and the size added to the anchors' span (`size`: the whole size when
/// the anchors meet), in canvas units; the object's own rotation and scale apply around the pivot.
/// Layout is worked out lazily, on the first read after this rect, its parent or the screen
/// changed, and writes the transform's local position; moving the transform directly moves the
/// offset with it.
class Rect final : public Component {
  ENGINE_TYPE(Rect)

 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  /// Both anchors at once.
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  /// The pivot's offset from the point the anchors give, canvas units.
  Vec2 Offset() const;
  void SetOffset(Vec2 v);
  /// Size beyond the anchors' span, canvas units.
  Vec2 SizeBeyondAnchors() const { return size_; }
  void SetSizeBeyondAnchors(Vec2 v);
  /// Sets the worked-out size by changing SizeBeyondAnchors().
  void SetSize(Vec2 size);

  /// The worked-out size, canvas units.
  Vec2 Size() const;
  /// The rectangle in the object's local space, relative to the pivot.
  Box LocalRect() const;
  /// The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void WorldCorners(Vec2 (&out)[4]) const;
  /// The screen-pixel bounds of the corners.
  Box WorldRect() const;
  /// Grows whenever the worked-out size changes (children and visuals watch it).
  std::uint32_t Version() const;
  /// Works the layout out now if anything changed.
  void Layout() const;
  /// Marks the layout as needing work (after fields were written directly).
  void MarkDirty();
  /// Makes every rect check its layout again at its next read (a canvas setting changed).
  static void InvalidateAll();
  /// The Rect of the parent object, or null.
  Rect* ParentRect() const;

  /// Number of times any rect's layout was worked out (for tests and benchmarks).
  static std::uint64_t LayoutCount();

  void OnEdited() override { MarkDirty(); }

 private:
  friend class Canvas;
  void SyncFromTransform() const;
  void Work() const;
  void SetRootSize(Vec2 size);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 offset_{0.0f};
  Vec2 size_{100.0f};

  mutable Vec2 laid_{100.0f};   // the worked-out size
  mutable Vec2 written_{0.0f};  // the local position layout last wrote
  mutable bool wrote_ = false;
  mutable bool dirty_ = true;
  Canvas* canvas_ = nullptr;  // the canvas on this object, which sizes a root rect
  mutable std::uint32_t version_ = 1;
  mutable std::uint32_t parentVersion_ = 0;
  mutable const SceneObject* parentObject_ = nullptr;
  mutable Ref<Rect> parentRect_;
  mutable std::uint64_t checkedEpoch_ = 0;
  mutable std::uint64_t checkedStamp_ = 0;
  mutable Vec2 checkedScreen_{0.0f};
};

}  // namespace engine::ui
