/*
 * Colours the meshes on the marker's own object; the two kinds are tried independently, so an
 * object with both has both coloured and one with neither is left alone.
 */
#include "game/level/LookSurface.h"

#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshView.h"

void LookSurface::Paint(engine::Colour colour) {
  if (auto* mesh = Owner().Get<engine::SkinnedMesh>()) mesh->SetColour(colour);
  if (auto* view = Owner().Get<engine::MeshView>()) view->material.baseColour = colour;
}

ENGINE_FIELDS(LookSurface, engine::Component) {
  t.Field("slot", &LookSurface::slot);
}
