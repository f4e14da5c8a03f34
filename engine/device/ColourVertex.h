#pragma once

#include "engine/math/Math.h"

namespace engine {

/// A vertex of the colour program: world position, colour and a quad coordinate.
struct ColourVertex {
  Vec3 position;
  Vec4 colour;
  Vec2 uv;
};

/// Makes `vao` and `buffer`, the buffer read as ColourVertex (position at attribute 0, colour
/// at 1, uv at 2). Needs a current OpenGL context.
void MakeColourVertexArray(unsigned& vao, unsigned& buffer);

}  // namespace engine
