#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit {

/// Gives the mesh drawn by its object (MeshView or SkinnedMesh) a draw layer and an order
/// within it, when created and whenever edited in the authoring environment.
class SortingLayer : public engine::Component {
  ENGINE_TYPE(SortingLayer)

 public:
  /// Name of the draw layer (one of the project's sorting layers).
  std::string SortingLayerName = "Default";
  /// Order within that layer: higher draws later.
  int SortingOrder = 0;

  void OnEdited() override { Apply(); }

 protected:
  void OnCreate() override { Apply(); }

 private:
  // Sets the layer name and then the order on the object's mesh; an error when it has none.
  void Apply();
};

}  // namespace Varn::LumoToolkit
