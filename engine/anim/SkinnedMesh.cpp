/*
 * Keeps blend-shape weights, bounds and sorting rank in step with whichever mesh is drawn. Reads
 * and setters that depend on the mesh go through Resolve, which picks the asset or the shared
 * primitive and refits the weights when that choice changes. Bounds are recomputed lazily, once a
 * dirty flag is set by a new mesh, a changed weight or a load. Enabled components also list
 * themselves in one static vector.
 */
#include "engine/anim/SkinnedMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SortingLayers.h"

namespace engine {

const Mesh& SkinnedMesh::Resolve() const {
  const Mesh* mesh = mesh_.TryGet();
  // A missing or broken mesh file shows the primitive instead.
  if (!mesh || mesh->VertexCount() == 0) {
    if (!built_) built_ = Mesh::Shared(primitive_);
    mesh = built_.get();
  }
  // Resizing keeps the weights of the indices both meshes have: going from 3 shapes to 5 adds two
  // zeros, going to 2 drops the last weight.
  if (mesh != resolved_) {
    resolved_ = mesh;
    shapeWeights_.resize(static_cast<std::size_t>(mesh->ShapeCount()), 0.0f);
    boundsDirty_ = true;
  }
  return *mesh;
}

const Mesh& SkinnedMesh::GetMesh() const {
  return Resolve();
}

void SkinnedMesh::SetMesh(Ref<Mesh> mesh) {
  mesh_ = std::move(mesh);
  Resolve();
}

void SkinnedMesh::SetPrimitive(const MeshPrimitive& primitive) {
  primitive_ = primitive;
  // Without this reset Resolve would go on returning the mesh of the old primitive.
  built_.reset();
  Resolve();
}

float SkinnedMesh::ShapeWeight(int index) const {
  Resolve();
  if (index < 0 || index >= static_cast<int>(shapeWeights_.size())) {
    Log::Error(fmt::format("SkinnedMesh on '{}': no blend shape {} (the mesh has {})",
                           DisplayName(), index, shapeWeights_.size()),
               this);
    return 0.0f;
  }
  return shapeWeights_[static_cast<std::size_t>(index)];
}

void SkinnedMesh::SetShapeWeight(int index, float weight) {
  Resolve();
  if (index < 0 || index >= static_cast<int>(shapeWeights_.size())) {
    Log::Error(fmt::format("SkinnedMesh on '{}': no blend shape {} (the mesh has {})",
                           DisplayName(), index, shapeWeights_.size()),
               this);
    return;
  }
  // 150 becomes 100 and -5 becomes 0; NaN and infinities become 0, since clamp would let NaN
  // through.
  const float clamped = std::isfinite(weight) ? std::clamp(weight, 0.0f, 100.0f) : 0.0f;
  float& slot = shapeWeights_[static_cast<std::size_t>(index)];
  if (slot != clamped) {
    slot = clamped;
    boundsDirty_ = true;
  }
}

std::span<const float> SkinnedMesh::ShapeWeights() const {
  Resolve();
  return shapeWeights_;
}

const MeshBounds& SkinnedMesh::Bounds() const {
  const Mesh& mesh = Resolve();
  if (boundsDirty_) {
    bounds_ = mesh.DeformedBounds(shapeWeights_);
    boundsDirty_ = false;
  }
  return bounds_;
}

void SkinnedMesh::SetSortingLayerName(std::string name) {
  sortingLayer_ = std::move(name);
  sortingGeneration_ = 0;
}

int SkinnedMesh::SortingRank() const {
  return SortingLayers::CachedRank(sortingLayer_, sortingRank_, sortingGeneration_, *this);
}

namespace {

std::vector<SkinnedMesh*>& EnabledMeshes() {
  static std::vector<SkinnedMesh*> meshes = [] {
    std::vector<SkinnedMesh*> v;
    v.reserve(1024);
    return v;
  }();
  return meshes;
}

}  // namespace

// The span views the live list, so enabling or disabling a mesh while walking it can invalidate
// the span.
std::span<SkinnedMesh* const> SkinnedMesh::AllEnabled() {
  return EnabledMeshes();
}

void SkinnedMesh::OnEnabled() {
  EnabledMeshes().push_back(this);
}

void SkinnedMesh::OnDisabled() {
  std::erase(EnabledMeshes(), this);
}

void SkinnedMesh::OnCreate() {
  Resolve();
}

void SkinnedMesh::OnEdited() {
  built_.reset();
  OnAfterLoad();
}

// Loading writes the fields directly, past the setters, so their clamping is repeated here.
// Clearing the resolved mesh makes the next Resolve fit the weight count again.
void SkinnedMesh::OnAfterLoad() {
  for (float& w : shapeWeights_) w = std::isfinite(w) ? std::clamp(w, 0.0f, 100.0f) : 0.0f;
  resolved_ = nullptr;
  boundsDirty_ = true;
  sortingGeneration_ = 0;
}

}  // namespace engine

ENGINE_FIELDS(engine::SkinnedMesh, engine::Component) {
  using engine::SkinnedMesh;
  t.Field("mesh", &SkinnedMesh::mesh_);
  t.Field("primitive", &SkinnedMesh::primitive_);
  t.Field("shapeWeights", &SkinnedMesh::shapeWeights_);
  t.Field("colour", &SkinnedMesh::colour_);
  t.Field("sortingLayer", &SkinnedMesh::sortingLayer_);
  t.Field("sortingOrder", &SkinnedMesh::sortingOrder_);
}
