/*
 * Holds triangle geometry and blends its shapes by weight, on the caller's buffers or one vertex
 * at a time. Meshes come either from MeshBuilder, directly or through a cache keyed by
 * description, or from the serialised fields listed at the end. Both routes rely on OnAfterLoad to
 * set the bounds that DeformedBounds returns for an undeformed mesh. Problems serves both that
 * load step and the content check.
 */
#include "engine/mesh/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/assets/ContentChecks.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/mesh/MeshBuilder.h"

namespace engine {
namespace {

// Turns a 0–100 weight into a 0–1 factor: 25 gives 0.25, 150 is clamped to 1, and a shape past the
// end of the span gets 0.
float WeightAt(std::span<const float> weights, std::size_t shape) {
  return shape < weights.size() ? std::clamp(weights[shape], 0.0f, 100.0f) * 0.01f : 0.0f;
}

std::vector<std::pair<MeshPrimitive, std::shared_ptr<const Mesh>>>& SharedMeshes() {
  static std::vector<std::pair<MeshPrimitive, std::shared_ptr<const Mesh>>> meshes;
  return meshes;
}

}  // namespace

std::unique_ptr<Mesh> Mesh::Build(const MeshPrimitive& primitive) {
  return MeshBuilder::Build(primitive);
}

// Searches linearly and compares every field of the description, even those its kind ignores: two
// spheres that differ only in `size` get separate meshes. The static list holds a reference, so a
// cached mesh outlives its users.
std::shared_ptr<const Mesh> Mesh::Shared(const MeshPrimitive& primitive) {
  auto& meshes = SharedMeshes();
  for (const auto& [key, mesh] : meshes)
    if (key == primitive) return mesh;
  std::shared_ptr<const Mesh> mesh = Build(primitive);
  meshes.emplace_back(primitive, mesh);
  return mesh;
}

Vec3 Mesh::DeformedPosition(int vertex, std::span<const float> weights) const {
  const auto v = static_cast<std::size_t>(vertex);
  // at() throws for an index out of range; a negative one becomes a huge unsigned value and throws
  // too.
  Vec3 p = positions_.at(v);
  for (std::size_t s = 0; s < shapes_.size(); ++s) {
    const float w = WeightAt(weights, s);
    if (w > 0.0f && v < shapes_[s].positionDeltas.size()) p += shapes_[s].positionDeltas[v] * w;
  }
  return p;
}

void Mesh::Deform(std::span<const float> weights, std::span<Vec3> positions,
                  std::span<Vec3> normals) const {
  // Each count is capped by both the buffer and the source, so a short buffer is filled only as
  // far as it goes and the default empty `normals` skips the normal work.
  const std::size_t count = std::min(positions.size(), positions_.size());
  std::copy_n(positions_.begin(), count, positions.begin());
  const std::size_t normalCount = std::min(normals.size(), normals_.size());
  std::copy_n(normals_.begin(), normalCount, normals.begin());
  for (std::size_t s = 0; s < shapes_.size(); ++s) {
    const float w = WeightAt(weights, s);
    if (w <= 0.0f) continue;
    const BlendShape& shape = shapes_[s];
    const std::size_t pc = std::min(count, shape.positionDeltas.size());
    for (std::size_t i = 0; i < pc; ++i) positions[i] += shape.positionDeltas[i] * w;
    const std::size_t nc = std::min(normalCount, shape.normalDeltas.size());
    for (std::size_t i = 0; i < nc; ++i) normals[i] += shape.normalDeltas[i] * w;
  }
  for (std::size_t i = 0; i < normalCount; ++i) {
    const float length = glm::length(normals[i]);
    // A blended normal that cancels out to almost nothing is left as it is, since dividing by its
    // length would give infinities or NaN.
    if (length > 1e-7f) normals[i] /= length;
  }
}

MeshBounds Mesh::DeformedBounds(std::span<const float> weights) const {
  if (positions_.empty()) return {};
  bool any = false;
  for (std::size_t s = 0; s < shapes_.size(); ++s) any = any || WeightAt(weights, s) > 0.0f;
  if (!any) return bounds_;
  // The box starts inside out, so the first point encapsulated sets both corners.
  MeshBounds bounds{Vec3(INFINITY), Vec3(-INFINITY)};
  for (std::size_t v = 0; v < positions_.size(); ++v)
    bounds.Encapsulate(DeformedPosition(static_cast<int>(v), weights));
  return bounds;
}

std::vector<std::string> Mesh::Problems() const {
  // After a failed load the arrays are empty, so checking them again would report only the missing
  // positions; the saved list keeps the real causes.
  if (!loadProblems_.empty()) return loadProblems_;
  std::vector<std::string> out;
  const std::size_t n = positions_.size();
  if (n == 0) out.emplace_back("a mesh needs at least one position");
  if (normals_.size() != n)
    out.push_back(fmt::format("has {} normals for {} positions", normals_.size(), n));
  if (!colours_.empty() && colours_.size() != n)
    out.push_back(fmt::format("has {} colours for {} positions", colours_.size(), n));
  if (!uvs_.empty() && uvs_.size() != n)
    out.push_back(fmt::format("has {} uvs for {} positions", uvs_.size(), n));
  if (indices_.size() % 3 != 0)
    out.push_back(fmt::format("has {} indices, not a whole number of triangles", indices_.size()));
  for (std::size_t i = 0; i < indices_.size(); ++i)
    if (indices_[i] >= n) {
      out.push_back(fmt::format("index {} is {}, past the last vertex", i, indices_[i]));
      // One bad index is enough to reject the mesh, so the list doesn't grow with every further
      // one.
      break;
    }
  for (std::size_t s = 0; s < shapes_.size(); ++s) {
    const BlendShape& shape = shapes_[s];
    if (shape.positionDeltas.size() != n || shape.normalDeltas.size() != n)
      out.push_back(
          fmt::format("shape {} ('{}') has {} position and {} normal deltas for {} "
                      "positions",
                      s, shape.name, shape.positionDeltas.size(), shape.normalDeltas.size(), n));
  }
  return out;
}

void Mesh::OnAfterLoad() {
  // A broken mesh is never drawn: it is emptied, and whoever uses it falls back.
  if (std::vector<std::string> problems = Problems(); !problems.empty() && !Path().empty()) {
    // The warning reads the first problem before the list is moved away on the next line.
    Log::Warning("Mesh '" + name + "' is left empty: " + problems.front(), this);
    loadProblems_ = std::move(problems);
    positions_.clear();
    normals_.clear();
    colours_.clear();
    uvs_.clear();
    indices_.clear();
    shapes_.clear();
  }
  if (positions_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex rather than a default box keeps the origin out of the bounds when
  // the mesh lies away from it.
  bounds_ = {positions_.front(), positions_.front()};
  for (const Vec3& p : positions_) bounds_.Encapsulate(p);
}

namespace {
// Initialising this constant is what registers the check; its value is not read here.
const bool kMeshChecked = ContentChecks::Add<Mesh>([](const Mesh& mesh, CheckReport& report) {
  for (std::string& problem : mesh.Problems()) report.Add("", "Mesh " + problem);
});
}  // namespace

}  // namespace engine

ENGINE_FIELDS(engine::BlendShape, void) {
  using engine::BlendShape;
  t.Field("name", &BlendShape::name);
  t.Field("positionDeltas", &BlendShape::positionDeltas);
  t.Field("normalDeltas", &BlendShape::normalDeltas);
}

ENGINE_FIELDS(engine::MeshPrimitive, void) {
  using engine::MeshPrimitive;
  t.Field("kind", &MeshPrimitive::kind);
  t.Field("size", &MeshPrimitive::size);
  t.Field("radius", &MeshPrimitive::radius);
  t.Field("height", &MeshPrimitive::height);
  t.Field("segments", &MeshPrimitive::segments);
  t.Field("swell", &MeshPrimitive::swell);
}

// The bounds and load problems are not listed as fields, because OnAfterLoad derives them from
// these arrays.
ENGINE_FIELDS(engine::Mesh, engine::Asset) {
  using engine::Mesh;
  t.Field("positions", &Mesh::positions_);
  t.Field("normals", &Mesh::normals_);
  t.Field("colours", &Mesh::colours_);
  t.Field("uvs", &Mesh::uvs_);
  t.Field("indices", &Mesh::indices_);
  t.Field("shapes", &Mesh::shapes_);
}
