/*
 * Collects vertices and the index triples that join them into triangles, while every edit raises
 * one counter shared by all meshes.
 */
#include "engine/ui/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::uint32_t PackColor(Colour color) {
  auto channel = [](float v) {
    // Clamping comes first, so 1.2 packs as 255 and -0.1 as 0; 0.5 gives 127.5, which rounds to
    // 128.
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return channel(color.x) | (channel(color.y) << 8) | (channel(color.z) << 16) |
         (channel(color.w) << 24);
}

void Mesh::Clear(const Texture* texture) {
  vertices_.clear();
  indices_.clear();
  texture_ = texture;
  ++changes_;
}

std::uint32_t Mesh::AddVertex(Vec2 position, Vec2 uv, std::uint32_t color) {
  vertices_.push_back({position, uv, color});
  ++changes_;
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  ++changes_;
}

void Mesh::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], std::uint32_t color) {
  // Taken before the corners are added: with 8 vertices present, the triangles are 8, 9, 10 and 8,
  // 10, 11.
  const std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
  ++changes_;
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

float Mesh::Area() const {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vec2 a = vertices_[indices_[i]].position;
    const Vec2 b = vertices_[indices_[i + 1]].position;
    const Vec2 c = vertices_[indices_[i + 2]].position;
    // Half the cross product of two sides; the absolute value makes winding irrelevant, and
    // overlapping triangles count separately.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace engine::ui
