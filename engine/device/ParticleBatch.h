#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/ColourVertex.h"
#include "engine/math/Math.h"

namespace engine {

class Frustum;
class Runtime;

/// Every live particle in view as camera-facing quads with a soft round edge, in two
/// draws: the alpha-blended ones sorted far to near across all systems, then the additive
/// ones. Each quad is four vertices; a fixed index buffer makes its two triangles. Buffers keep
/// their capacity, so a warm frame allocates nothing. Needs a current OpenGL context from Init on.
class ParticleBatch {
 public:
  ParticleBatch();
  ~ParticleBatch();
  ParticleBatch(const ParticleBatch&) = delete;
  ParticleBatch& operator=(const ParticleBatch&) = delete;

  void Init();
  /// Builds this frame's quads of `runtime`'s playing particle systems for a camera at `eye`
  /// with the given axes, leaving out those outside `view`.
  void Build(const Runtime& runtime, const Frustum& view, Vec3 eye, Vec3 forward, Vec3 right,
             Vec3 up);
  /// Draws them with the colour program bound (its uViewProjection set); returns draw calls.
  int Draw(int softUniform);
  /// Quads built for this frame.
  int Count() const { return static_cast<int>(quads_.size()); }

 private:
  struct Quad {
    Vec3 center;
    Vec4 colour;
    float size;
    float rotation;  // degrees
  };
  using Vertex = ColourVertex;

  std::vector<Quad> quads_;
  std::vector<std::uint64_t> alphaKeys_;  // depth key above, quad below
  std::vector<std::uint32_t> additive_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;  // kept only to fill the index buffer
  int alphaCount_ = 0;
  Vec3 right_{1, 0, 0};
  Vec3 up_{0, 1, 0};
  unsigned vao_ = 0;
  unsigned buffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::size_t capacity_ = 0;  // vertices the buffer holds
};

}  // namespace engine
