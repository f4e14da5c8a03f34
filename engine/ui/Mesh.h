#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

struct Texture;

/// One UI vertex in screen pixels (origin bottom-left, y up), with the texture coordinate
/// (0–1, v from the top row) and a straight-alpha RGBA8 colour packed as 0xAABBGGRR. The
/// layout matches the debug GUI's draw vertex, so a backend may copy it as it stands (after
/// flipping y to its top-left origin).
struct Vertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  std::uint32_t color = 0xFFFFFFFFu;
};

/// Packs a 0–1 colour as 0xAABBGGRR.
std::uint32_t PackColor(Colour color);

/// The triangles one visual draws, all from one texture. Rebuilt only when what it shows
/// changes; its buffers keep their capacity, so a warm rebuild allocates nothing.
class Mesh {
 public:
  /// Empties the mesh and sets its texture (null draws nothing).
  void Clear(const Texture* texture = nullptr);
  /// Sets the texture all triangles sample.
  void SetTexture(const Texture* texture) {
    texture_ = texture;
    ++changes_;
  }
  /// Adds a quad from four corners in order bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], std::uint32_t color);
  /// Adds a vertex; returns its index.
  std::uint32_t AddVertex(Vec2 position, Vec2 uv, std::uint32_t color);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  /// The vertices to change in place (counts as a change of the mesh).
  std::vector<Vertex>& Vertices() {
    ++changes_;
    return vertices_;
  }
  /// Three indices per triangle, counter-clockwise in screen space.
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  /// The texture all triangles sample; null for an empty mesh.
  const Texture* GetTexture() const { return texture_; }
  bool Empty() const { return indices_.empty(); }
  /// Sum of the triangles' areas in square pixels (tests, fill checks).
  float Area() const;
  /// Grows with every change of any mesh: while it stays the same, no mesh changed.
  static std::uint64_t ChangeCount() { return changes_; }

 private:
  inline static std::uint64_t changes_ = 0;

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  const Texture* texture_ = nullptr;
};

}  // namespace engine::ui
