#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"

namespace engine {

/// Draws a procedural primitive at its object with a plain material. Views of the same
/// primitive share one mesh and are drawn instanced.
class MeshView final : public Component {
  ENGINE_TYPE(MeshView)

 public:
  /// The shape drawn (box, sphere, capsule, cylinder, plane, rounded box).
  MeshPrimitive primitive;
  Material material;
  /// Whether the view darkens what lies behind it from the light.
  bool castShadows = true;

  /// The shared mesh of `primitive`, built on first use.
  const Mesh& GetMesh() const;
  /// The material's base colour in linear RGB, as the shaders light it; worked out again only
  /// when the colour changed.
  Vec3 LinearBaseColour() const;

  /// Name of the draw layer (see SortingLayers); an unknown name draws on "Default".
  const std::string& SortingLayerName() const { return sortingLayer_; }
  void SetSortingLayerName(std::string name);
  /// Order within the layer: lower is drawn first.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// Rank of the draw layer, "Default"'s for an unknown name (warned about once).
  int SortingRank() const;

  /// Every enabled view of every running scene, in the order they were enabled.
  static std::span<MeshView* const> Enabled();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnEdited() override { OnAfterLoad(); }
  /// Forgets the mesh and layer rank after fields are loaded or copied (they may have changed).
  void OnAfterLoad() {
    built_.reset();
    sortingGeneration_ = 0;
  }

 private:
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
  mutable int sortingRank_ = 0;
  mutable unsigned sortingGeneration_ = 0;
  mutable std::shared_ptr<const Mesh> built_;
  mutable MeshPrimitive builtFor_;
  mutable Colour linearOf_{-1.0f};
  mutable Vec3 linear_{0.0f};
};

}  // namespace engine
