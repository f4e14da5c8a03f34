/*
 * Keeps the list of enabled mesh views and the values each view derives from its fields only when
 * asked: the shared mesh, the linear base colour and the rank of its draw layer. The mesh and the
 * colour are stored beside the input they came from and are redone when that input differs.
 */
#include "engine/render/MeshView.h"

#include <cmath>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/SortingLayers.h"

namespace engine {
namespace {

// Created on the first call, so it exists whichever view is enabled first.
std::vector<MeshView*>& EnabledViews() {
  static std::vector<MeshView*> views = [] {
    std::vector<MeshView*> v;
    v.reserve(1024);
    return v;
  }();
  return views;
}

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

Vec3 MeshView::LinearBaseColour() const {
  const Colour& c = material.baseColour;
  // Alpha is not compared because the linear colour has none. linearOf_ starts at -1, so a first
  // colour within 0 to 1 is converted: 0.5 becomes about 0.214.
  if (c.x != linearOf_.x || c.y != linearOf_.y || c.z != linearOf_.z) {
    linear_ = Vec3(SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z));
    linearOf_ = c;
  }
  return linear_;
}

const Mesh& MeshView::GetMesh() const {
  if (!built_ || !(builtFor_ == primitive)) {
    built_ = Mesh::Shared(primitive);
    builtFor_ = primitive;
  }
  return *built_;
}

void MeshView::SetSortingLayerName(std::string name) {
  sortingLayer_ = std::move(name);
  // Generation 0 marks the cached rank as stale, as OnAfterLoad does.
  sortingGeneration_ = 0;
}

int MeshView::SortingRank() const {
  return SortingLayers::CachedRank(sortingLayer_, sortingRank_, sortingGeneration_, *this);
}

std::span<MeshView* const> MeshView::Enabled() {
  // The span looks into the live list, so enabling or disabling a view while iterating over it
  // breaks the iteration.
  return EnabledViews();
}

void MeshView::OnEnabled() {
  EnabledViews().push_back(this);
}

void MeshView::OnDisabled() {
  std::erase(EnabledViews(), this);
}

}  // namespace engine

ENGINE_FIELDS(engine::Material, void) {
  using engine::Material;
  t.Field("baseColour", &Material::baseColour);
  t.Field("vertexColour", &Material::vertexColour);
  t.Field("smoothness", &Material::smoothness);
  t.Field("unlit", &Material::unlit);
  t.Field("rim", &Material::rim);
}

ENGINE_FIELDS(engine::MeshView, engine::Component) {
  using engine::MeshView;
  t.Field("primitive", &MeshView::primitive);
  t.Field("material", &MeshView::material);
  t.Field("castShadows", &MeshView::castShadows);
  t.Field("sortingLayer", &MeshView::sortingLayer_);
  t.Field("sortingOrder", &MeshView::sortingOrder_);
}
