#pragma once

#include <vector>

#include "engine/device/ColourVertex.h"
#include "engine/math/Math.h"

namespace engine {

class Runtime;

/// Every enabled LineView of a runtime as an eye-facing quad soft across its width, in two
/// draws: the blended bands, then the additive ones. Buffers keep their capacity, so a warm
/// frame allocates nothing. Needs a current OpenGL context from Init on.
class LineBatch {
 public:
  LineBatch();
  ~LineBatch();
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  void Init();
  /// Builds this frame's quads for an eye at `eye`.
  void Build(const Runtime& runtime, Vec3 eye);
  /// Draws them with the colour program bound (its uViewProjection set); returns draw calls.
  int Draw(int softUniform);
  /// Bands built for this frame.
  int Count() const { return static_cast<int>(vertices_.size() / 6); }

 private:
  using Vertex = ColourVertex;
  void Add(std::vector<Vertex>& into, Vec3 from, Vec3 to, float width, Vec4 colour, Vec3 eye);

  std::vector<Vertex> blended_;
  std::vector<Vertex> vertices_;  // the blended bands, then the additive ones
  int blendedCount_ = 0;
  unsigned vao_ = 0;
  unsigned buffer_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace engine
