#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

/// Marks a surface of the level whose colour comes from the level's look: the mesh on the same
/// object (a SkinnedMesh or a MeshView) takes the look's palette colour of `slot`.
class LookSurface : public engine::Component {
 public:
  /// Index into the look's palette (see LevelLook); a slot the palette lacks keeps its colour.
  int slot = 0;

  /// Gives the object's mesh `colour` (sRGB).
  void Paint(engine::Colour colour);
};
