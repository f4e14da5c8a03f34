#pragma once

#include <memory>
#include <span>

#include "engine/anim/Mesh.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

/// Draws a procedural primitive at its object with a plain material. Views of the same
/// primitive share one mesh and are drawn instanced.
class MeshView final : public Component {
 public:
  /// The shape drawn (box, sphere, capsule, cylinder, plane, rounded box).
  MeshPrimitive primitive;
  Material material;
  /// Whether the view darkens what lies behind it from the light.
  bool castShadows = true;

  /// The shared mesh of `primitive`, built on first use.
  const Mesh& GetMesh() const;

  /// Every enabled view of every running scene, in the order they were enabled.
  static std::span<MeshView* const> Enabled();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnEdited() override { built_.reset(); }
  /// Forgets the mesh after fields are loaded or copied (the primitive may have changed).
  void OnAfterLoad() { built_.reset(); }

 private:
  mutable std::shared_ptr<const Mesh> built_;
  mutable MeshPrimitive builtFor_;
};

}  // namespace engine
