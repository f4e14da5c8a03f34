#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/mesh/Mesh.h"

namespace engine {

/// A mesh with blend-shape weights, drawn at its object. The mesh is the `mesh` asset when
/// set (and not empty), else the procedural `primitive` (shared with every SkinnedMesh of the
/// same primitive).
/// Weights are on the 0–100 scale, one per shape of the mesh.
class SkinnedMesh final : public Component {
  ENGINE_TYPE(SkinnedMesh)

 public:
  /// The mesh drawn; never null (the primitive stands in for a missing asset).
  const Mesh& GetMesh() const;
  /// The mesh asset; empty uses the primitive.
  void SetMesh(Ref<Mesh> mesh);
  /// The procedural shape used when no mesh asset is set.
  const MeshPrimitive& Primitive() const { return primitive_; }
  void SetPrimitive(const MeshPrimitive& primitive);

  /// Number of blend shapes of the mesh.
  int ShapeCount() const { return GetMesh().ShapeCount(); }
  /// Weight of shape `index`, 0–100; an index out of range logs an error naming the object
  /// and reads 0.
  float ShapeWeight(int index) const;
  /// Sets the weight of shape `index`, clamped to 0–100; an index out of range logs an error
  /// naming the object and changes nothing.
  void SetShapeWeight(int index, float weight);
  /// Every weight, one per shape, 0–100.
  std::span<const float> ShapeWeights() const;

  /// Base colour (linear RGBA) the renderer tints the mesh with.
  Colour GetColour() const { return colour_; }
  void SetColour(Colour colour) { colour_ = colour; }

  /// Name of the draw layer (see SortingLayers); an unknown name draws on "Default".
  const std::string& SortingLayerName() const { return sortingLayer_; }
  void SetSortingLayerName(std::string name);
  /// Order within the layer: lower is drawn first.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// Rank of the draw layer, "Default"'s for an unknown name (warned about once).
  int SortingRank() const;

  /// Bounds of the deformed mesh in the object's local space; recomputed after weights change.
  const MeshBounds& Bounds() const;

  void OnCreate() override;
  void OnEdited() override;
  /// Sizes and clamps the weights after fields are loaded or copied.
  void OnAfterLoad();

 private:
  // Matches the weights to the current mesh; returns it.
  const Mesh& Resolve() const;

  Ref<Mesh> mesh_;
  MeshPrimitive primitive_;
  mutable std::vector<float> shapeWeights_;
  Colour colour_{1.0f};
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
  mutable int sortingRank_ = 0;
  mutable unsigned sortingGeneration_ = 0;

  mutable std::shared_ptr<const Mesh> built_;
  mutable const Mesh* resolved_ = nullptr;
  mutable MeshBounds bounds_;
  mutable bool boundsDirty_ = true;
};

}  // namespace engine
