/*
 * Generates the vertices, triangles and single blend shape of a procedural mesh. Build cleans the
 * description's numbers, lets one shape method append grids of vertices through Vertex, and has
 * JoinRows and Quad index them. Those methods needn't care about winding, since OrientOutward
 * settles it afterwards from the normals. Inflate then derives the blend shape from the finished
 * positions, and the mesh's own load step computes the bounds last. All the steps write straight
 * into the private arrays of the one mesh being built.
 */
#include "engine/mesh/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A floor above zero matters because Inflate divides by the half-extents.
constexpr float kMinSize = 0.001f;
constexpr float kPi = std::numbers::pi_v<float>;

// Face normal and two in-face axes with cross(u, v) == normal.
struct Face {
  Vec3 n, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Zero and negative lengths become the minimum; NaN and infinity become 1.
float Size(float value) {
  return std::isfinite(value) ? std::max(value, kMinSize) : 1.0f;
}

}  // namespace

std::unique_ptr<Mesh> MeshBuilder::Build(const MeshPrimitive& p) {
  auto mesh = std::make_unique<Mesh>();
  MeshBuilder builder(*mesh);
  const int segments = std::clamp(p.segments, 3, 64);
  const float radius = Size(p.radius);
  const Vec3 half = Vec3(Size(p.size.x), Size(p.size.y), Size(p.size.z)) * 0.5f;
  const float swell = std::isfinite(p.swell) ? std::max(p.swell, 0.0f) : 0.25f;
  // Half-extents of the finished shape, which Inflate uses as its units; the round kinds replace
  // them below because they ignore `size`.
  Vec3 extent = half;
  switch (p.kind) {
    case PrimitiveKind::BOX:
      // A sharp box needs inner vertices only so that it can bulge when inflated, so a coarser
      // grid will do: 16 segments give 4 per edge.
      builder.Box(half, 0.0f, std::max(2, segments / 4));
      break;
    case PrimitiveKind::ROUNDED_BOX:
      // The corner radius may not exceed the smallest half edge, or the inner box would turn
      // inside out and its clamp would have crossed limits.
      builder.Box(half, std::min(radius, std::min(half.x, std::min(half.y, half.z))), segments);
      break;
    case PrimitiveKind::SPHERE:
      builder.Sphere(radius, 0.0f, segments);
      extent = Vec3(radius);
      break;
    case PrimitiveKind::CAPSULE: {
      // A capsule shorter than its diameter becomes a sphere. With height 2 and radius 0.5, the
      // half height is 1 and the straight part reaches 0.5 either side of the centre.
      const float halfHeight = std::max(Size(p.height) * 0.5f, radius);
      builder.Sphere(radius, halfHeight - radius, segments);
      extent = Vec3(radius, halfHeight, radius);
      break;
    }
    case PrimitiveKind::CYLINDER: {
      const float halfHeight = Size(p.height) * 0.5f;
      builder.Cylinder(radius, halfHeight, segments);
      extent = Vec3(radius, halfHeight, radius);
      break;
    }
    case PrimitiveKind::PLANE:
      builder.Plane(half, std::max(1, segments / 2));
      break;
  }
  builder.OrientOutward();
  // Colours are filled in only now that the vertex count is final, one opaque white entry per
  // vertex.
  mesh->colours_.assign(mesh->positions_.size(), Colour(1.0f));
  builder.Inflate(extent, swell, p.kind == PrimitiveKind::PLANE);
  mesh->OnAfterLoad();
  return mesh;
}

// Position, normal and UV are appended together, so one index addresses all three arrays.
std::uint32_t MeshBuilder::Vertex(Vec3 position, Vec3 normal, Vec2 uv) {
  mesh_.positions_.push_back(position);
  mesh_.normals_.push_back(normal);
  mesh_.uvs_.push_back(uv);
  return static_cast<std::uint32_t>(mesh_.positions_.size() - 1);
}

void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  auto& idx = mesh_.indices_;
  idx.insert(idx.end(), {a, b, c, a, c, d});
}

// `rows` counts rows of vertices but `columns` counts quads, so each row holds columns + 1
// vertices. With 4 columns and `first` 0, row 1, column 2 starts at vertex 7 and makes the quad 7,
// 12, 13, 8.
void MeshBuilder::JoinRows(std::uint32_t first, int rows, int columns) {
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + c;
      Quad(a, a + stride, a + stride + 1, a + 1);
    }
}

void MeshBuilder::Box(Vec3 half, float radius, int segments) {
  // A grid on each face of the box; with a radius each point is pulled onto the rounded box
  // around the inner box, which also gives its normal.
  const Vec3 inner = half - Vec3(radius);
  // Each face gets vertices of its own, so neighbouring faces can have different normals and UVs
  // along a shared edge.
  for (const Face& f : kFaces) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions_.size());
    for (int i = 0; i <= segments; ++i) {
      for (int j = 0; j <= segments; ++j) {
        const float s = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(segments);
        const float t = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(segments);
        const Vec3 g = (f.n + f.u * s + f.v * t) * half;
        Vec3 position = g;
        Vec3 normal = f.n;
        if (radius > 0.0f) {
          // The core is the nearest point of the inner box, and the way out from it is the normal.
          // With half size 1 and radius 0.25, the corner (1, 1, 1) has its core at 0.75 on each
          // axis and is pulled in to about 0.894.
          const Vec3 core = glm::clamp(g, -inner, inner);
          const Vec3 out = g - core;
          const float length = glm::length(out);
          if (length > 1e-7f) normal = out / length;
          position = core + normal * radius;
        }
        Vertex(position, normal, Vec2((s + 1.0f) * 0.5f, (t + 1.0f) * 0.5f));
      }
    }
    JoinRows(first, segments + 1, segments);
  }
}

void MeshBuilder::Sphere(float radius, float cylinderHalf, int segments) {
  // Latitude rows from the top pole down; a capsule repeats the equator row, lifted and
  // lowered by `cylinderHalf`, so the quads between the two form its straight part.
  const int halfRows = std::max(2, segments / 2);
  const int columns = segments;
  const float totalHeight = 2.0f * (radius + cylinderHalf);
  const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions_.size());
  int rows = 0;
  for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
    const float lift = hemisphere == 0 ? cylinderHalf : -cylinderHalf;
    for (int i = hemisphere * halfRows; i <= (hemisphere + 1) * halfRows; ++i) {
      // A sphere has no straight part, so a second equator row would coincide with the first and
      // add a band of zero-area quads. With 16 segments a sphere has 17 rows and a capsule 18.
      if (cylinderHalf <= 0.0f && hemisphere == 1 && i == halfRows) continue;
      const float theta = kPi * static_cast<float>(i) / static_cast<float>(2 * halfRows);
      // The last column repeats the first one's place with u = 1, so the texture doesn't run
      // backwards across the seam.
      for (int j = 0; j <= columns; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(columns);
        const Vec3 normal(std::sin(theta) * std::cos(phi), std::cos(theta),
                          std::sin(theta) * std::sin(phi));
        const Vec3 position = normal * radius + Vec3(0.0f, lift, 0.0f);
        Vertex(position, normal,
               Vec2(static_cast<float>(j) / static_cast<float>(columns),
                    (position.y + totalHeight * 0.5f) / totalHeight));
      }
      ++rows;
    }
  }
  JoinRows(first, rows, columns);
}

void MeshBuilder::Cylinder(float radius, float half, int segments) {
  const std::uint32_t side = static_cast<std::uint32_t>(mesh_.positions_.size());
  for (int row = 0; row < 2; ++row) {
    const float y = row == 0 ? half : -half;
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const Vec3 normal(std::cos(phi), 0.0f, std::sin(phi));
      Vertex(Vec3(normal.x * radius, y, normal.z * radius), normal,
             Vec2(static_cast<float>(j) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f));
    }
  }
  JoinRows(side, 2, segments);
  // The caps don't reuse the side's rim vertices, because theirs need normals along y to keep the
  // edge sharp.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? half : -half;
    const Vec3 normal(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = Vertex(Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f));
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const float c = std::cos(phi), s = std::sin(phi);
      Vertex(Vec3(c * radius, y, s * radius), normal, Vec2(0.5f + 0.5f * c, 0.5f + 0.5f * s));
    }
    for (int j = 0; j < segments; ++j) {
      // The rim has segments + 1 vertices, so a + 1 stays valid for the last triangle without
      // wrapping round.
      const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(j);
      mesh_.indices_.insert(mesh_.indices_.end(), {centre, a, a + 1});
    }
  }
}

void MeshBuilder::Plane(Vec3 half, int segments) {
  const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions_.size());
  for (int i = 0; i <= segments; ++i)
    for (int j = 0; j <= segments; ++j) {
      const float s = static_cast<float>(i) / static_cast<float>(segments);
      const float t = static_cast<float>(j) / static_cast<float>(segments);
      Vertex(Vec3((2.0f * s - 1.0f) * half.x, 0.0f, (2.0f * t - 1.0f) * half.z), Vec3(0, 1, 0),
             Vec2(s, t));
    }
  JoinRows(first, segments + 1, segments);
}

void MeshBuilder::OrientOutward() {
  // One rule for every primitive: cross(b - a, c - a) points the way the vertex normals do.
  auto& idx = mesh_.indices_;
  const auto& p = mesh_.positions_;
  const auto& n = mesh_.normals_;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
    // Swapping two corners reverses the winding. Zero-area triangles, as at a sphere's poles, give
    // a dot product of about zero, and their order makes no visible difference.
    if (glm::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) < 0.0f)
      std::swap(idx[t + 1], idx[t + 2]);
  }
}

void MeshBuilder::Inflate(Vec3 half, float swell, bool plane) {
  // Seen in units of the half-extents, each vertex moves along its direction from the centre
  // to `1 + swell` times the mean of the unit sphere and its own distance: faces bulge by
  // `swell`, corners and rims hold about where they were, and the part rounds out like a
  // balloon of itself. Normals are the smooth ellipsoid's. The target depends on the position
  // alone, so seams stay closed. A plane becomes a cushion, raised in the middle and held at
  // its edges.
  BlendShape shape;
  shape.name = "inflated";
  const std::size_t count = mesh_.positions_.size();
  shape.positionDeltas.resize(count);
  shape.normalDeltas.resize(count);
  // Height of the cushion's middle, as a fraction of the shorter edge: a 2 by 4 plane with swell
  // 0.25 rises by 0.5.
  const float lift = swell * 2.0f * std::min(half.x, half.z);
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3 p = mesh_.positions_[i];
    Vec3 target = p;
    Vec3 normal = mesh_.normals_[i];
    if (plane) {
      const float x = p.x / half.x, z = p.z / half.z;
      // Each factor is 1 on the centre line and 0 at the edge, so their product pins all four
      // sides.
      const float fx = 1.0f - x * x, fz = 1.0f - z * z;
      target.y = p.y + lift * fx * fz;
      // The normal of a height field y(x, z) is (-dy/dx, 1, -dy/dz), here with the product above
      // differentiated.
      const Vec3 slope(-lift * (-2.0f * x / half.x) * fz, 1.0f, -lift * fx * (-2.0f * z / half.z));
      normal = glm::normalize(slope);
    } else {
      const Vec3 d = p / half;
      const float length = glm::length(d);
      // A vertex at the very centre has no direction to move in, so it keeps its place and normal.
      if (length > 1e-6f) {
        const Vec3 onEllipsoid = d / length * half;
        // With swell 0.25, a face centre at length 1 goes to 1.25, while a sharp box's corner at
        // about 1.732 goes to about 1.708.
        target = onEllipsoid * ((1.0f + swell) * (1.0f + (length - 1.0f) * 0.5f));
        normal = glm::normalize(onEllipsoid / (half * half));
      }
    }
    // Offsets are stored rather than targets, because Mesh adds them scaled by the weight; at 100
    // the vertex lands on its target.
    shape.positionDeltas[i] = target - p;
    shape.normalDeltas[i] = normal - mesh_.normals_[i];
  }
  mesh_.shapes_.push_back(std::move(shape));
}

}  // namespace engine
