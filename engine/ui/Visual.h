#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Group.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

/// Base of everything the UI draws inside a Rect on the same object: a colour (an animator
/// may write `color`), whether hits may land on it, its hit test and its mesh. The mesh is in
/// screen pixels and rebuilt only when the visual, its rect, its transform, its colour or its
/// groups' alpha changed. Adds the Rect when missing.
class Visual : public Component {
  ENGINE_TYPE(Visual)

 public:
  /// RGBA, 0–1, straight alpha.
  Colour color{1.0f};
  /// Whether PointerSystem may hit it.
  bool hitTarget = true;

  /// The Rect it fills.
  Rect& GetRect() const;
  /// A colour multiplied in by controls (press and disabled transitions); not authored.
  Colour Tint() const { return tint_; }
  void SetTint(Colour tint) { tint_ = tint; }

  /// Whether `screenPoint` (pixels) lands on it; by default inside its rect.
  virtual bool HitTest(Vec2 screenPoint) const;

  /// The mesh for this frame with `groups` (from the groups above), rebuilt if needed.
  const Mesh& BuildMesh(const GroupState& groups);
  /// The mesh as last built.
  const Mesh& GetMesh() const { return mesh_; }
  /// Forces the next BuildMesh to rebuild.
  void MarkDirty() { dirty_ = true; }

  /// Number of mesh rebuilds by any visual (for tests and benchmarks).
  static std::uint64_t RebuildCount();

  void OnCreate() override;
  void OnEdited() override { dirty_ = true; }

 protected:
  /// Fills `mesh` in the rect's local space (relative to the pivot) with `color` (already
  /// multiplied by tint and alpha); BuildMesh moves it to the screen.
  virtual void Populate(Mesh& mesh, Colour color) = 0;
  /// Whether what Populate draws changed since the last build (fields written directly).
  virtual bool ContentChanged() { return false; }

 private:
  mutable Rect* rect_ = nullptr;
  Colour tint_{1.0f};
  Mesh mesh_;
  bool dirty_ = true;
  std::uint64_t builtStamp_ = 0;
  std::uint32_t builtRect_ = 0;
  std::uint32_t builtColor_ = 0;
};

}  // namespace engine::ui
