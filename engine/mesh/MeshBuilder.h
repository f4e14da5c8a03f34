#pragma once

#include <cstdint>
#include <memory>

#include "engine/mesh/Mesh.h"

namespace engine {

/// Builds the procedural primitives: the geometry, then the "inflated" blend shape 0.
class MeshBuilder {
 public:
  /// A new mesh of `primitive`; sizes below a millimetre are raised to one.
  static std::unique_ptr<Mesh> Build(const MeshPrimitive& primitive);

 private:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

  std::uint32_t Vertex(Vec3 position, Vec3 normal, Vec2 uv);
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // Rows of `columns + 1` vertices each, joined by quads.
  void JoinRows(std::uint32_t first, int rows, int columns);
  void Box(Vec3 half, float radius, int segments);
  void Sphere(float radius, float cylinderHalf, int segments);
  void Cylinder(float radius, float half, int segments);
  void Plane(Vec3 half, int segments);
  void OrientOutward();
  void Inflate(Vec3 half, float swell, bool plane);

  Mesh& mesh_;
};

}  // namespace engine
