#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "engine/math/Math.h"

namespace engine {

/// An axis-aligned box in a mesh's local space, metres.
struct MeshBounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  /// Grows the box to hold `point`.
  void Encapsulate(Vec3 point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  bool operator==(const MeshBounds&) const = default;
};

/// One blend shape: per-vertex offsets applied in proportion to its weight (0–100).
struct BlendShape {
  std::string name;
  /// Position offset of each vertex at weight 100, metres.
  std::vector<Vec3> positionDeltas;
  /// Normal offset of each vertex at weight 100 (the blended normal is renormalised).
  std::vector<Vec3> normalDeltas;
};

/// The procedural shapes a mesh can be built as; files store the index (BOX 0 … PLANE 5).
enum class PrimitiveKind { BOX, ROUNDED_BOX, SPHERE, CAPSULE, CYLINDER, PLANE };

/// How to build a procedural mesh; centred on the origin, y up. Equal descriptions build the
/// same mesh (Mesh::Shared gives one instance for them).
struct MeshPrimitive {
  PrimitiveKind kind = PrimitiveKind::BOX;
  /// Edge lengths of a box or rounded box; a plane uses x and z. Metres.
  Vec3 size{1.0f};
  /// Sphere, capsule and cylinder radius; a rounded box's corner radius. Metres.
  float radius = 0.5f;
  /// Capsule height end to end (at least twice the radius), cylinder height. Metres.
  float height = 2.0f;
  /// Subdivisions around (spheres, capsules, cylinders) or along each edge; 3–64.
  int segments = 16;
  /// How far the inflated shape swells past the rounded form at weight 100, as a fraction.
  float swell = 0.25f;

  bool operator==(const MeshPrimitive&) const = default;
};

/// Triangle geometry: positions, normals, vertex colours and UVs, triangle indices, bounds and
/// blend shapes. Built procedurally (Build, Shared) or loaded as a `*.asset.json` of type
/// "Mesh" (positions, normals, optional colours and uvs, indices, shapes). Immutable once built.
class Mesh final : public Asset {
  ENGINE_TYPE(Mesh)

 public:
  Mesh() = default;

  /// A new mesh of `primitive`, with blend shape 0 "inflated".
  static std::unique_ptr<Mesh> Build(const MeshPrimitive& primitive);
  /// The one mesh for `primitive`, built on first request and kept for the run (instancing).
  static std::shared_ptr<const Mesh> Shared(const MeshPrimitive& primitive);

  int VertexCount() const { return static_cast<int>(positions_.size()); }
  const std::vector<Vec3>& Positions() const { return positions_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  /// One colour per vertex (linear RGBA), or empty.
  const std::vector<Colour>& Colours() const { return colours_; }
  /// One UV per vertex, or empty.
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  /// Three vertex indices per triangle, clockwise seen from outside.
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  /// The undeformed bounds.
  const MeshBounds& Bounds() const { return bounds_; }

  int ShapeCount() const { return static_cast<int>(shapes_.size()); }
  const BlendShape& Shape(int index) const { return shapes_.at(index); }
  const std::vector<BlendShape>& Shapes() const { return shapes_; }

  /// Vertex `vertex` deformed by `weights` (0–100 per shape; missing weights are 0).
  Vec3 DeformedPosition(int vertex, std::span<const float> weights) const;
  /// Every position (and normal, when `normals` is not empty) deformed by `weights` into the
  /// caller's buffers of VertexCount() entries. Allocates nothing.
  void Deform(std::span<const float> weights, std::span<Vec3> positions,
              std::span<Vec3> normals = {}) const;
  /// Bounds of the deformed positions. Allocates nothing.
  MeshBounds DeformedBounds(std::span<const float> weights) const;

  /// What is wrong with the mesh's arrays (lengths, indices), one line each; empty when sound.
  std::vector<std::string> Problems() const;

  /// Recomputes the bounds after loading; a file with problems leaves the mesh empty.
  void OnAfterLoad();

 private:
  friend class MeshBuilder;

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Colour> colours_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::vector<BlendShape> shapes_;
  MeshBounds bounds_;
  std::vector<std::string> loadProblems_;
};

}  // namespace engine
