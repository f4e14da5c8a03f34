#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Math.h"

namespace engine {

class Mesh;

/// What the GPU needs of a mesh: one vertex per entry of positions, normals, optional colours
/// (linear RGBA) and optional deltas of blend shape 0 (its "inflated" look), and triangles.
struct MeshSource {
  std::span<const Vec3> positions;
  std::span<const Vec3> normals;
  std::span<const Colour> colours;
  std::span<const Vec3> shapePositions;
  std::span<const Vec3> shapeNormals;
  std::span<const std::uint32_t> indices;

  /// The arrays of `mesh`, with its first blend shape.
  static MeshSource Of(const Mesh& mesh);
};

/// Per-instance attributes the mesh shaders read, 96 bytes.
struct MeshInstance {
  Mat4 model{1.0f};
  /// Linear RGBA base colour.
  Vec4 colour{1.0f};
  /// x: shape 0 weight 0–1, y: smoothness, z: rim, w: flags (1 unlit, 2 vertex colours).
  Vec4 params{0.0f};
};

/// A mesh's vertex and index buffers on the GPU, with a vertex array that reads per-instance
/// data from a shared instance buffer. Needs a current OpenGL context.
class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// Uploads `source`; missing colours read white, missing deltas zero. Indices out of range
  /// make the mesh draw nothing (bad content must not read past the buffers).
  void Upload(const MeshSource& source);
  /// Draws `count` instances read from `instanceBuffer` starting at instance `first`.
  void DrawInstanced(unsigned instanceBuffer, int first, int count) const;
  int IndexCount() const { return indexCount_; }

 private:
  void Release();

  unsigned vao_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  int indexCount_ = 0;
  mutable unsigned boundInstances_ = 0;
  mutable int boundFirst_ = -1;
};

}  // namespace engine
