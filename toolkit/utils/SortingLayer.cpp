/*
 * Pushes the component's layer name and order to the mesh component on the same object. Apply runs
 * on creation and on each edit, so changing the fields from code has no effect until one of these
 * happens.
 */
#include "toolkit/utils/SortingLayer.h"

#include "engine/assets/TypeRegistry.h"

#include <fmt/format.h>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshView.h"

namespace Varn::LumoToolkit {

void SortingLayer::Apply() {
  // A MeshView wins: when both components are present, the SkinnedMesh is left untouched.
  if (auto* view = Get<engine::MeshView>()) {
    view->SetSortingLayerName(SortingLayerName);
    view->SetSortingOrder(SortingOrder);
  } else if (auto* skinned = Get<engine::SkinnedMesh>()) {
    skinned->SetSortingLayerName(SortingLayerName);
    skinned->SetSortingOrder(SortingOrder);
  } else {
    engine::Log::Error(
        fmt::format("SortingLayer on '{}': no MeshView or SkinnedMesh to set", DisplayName()),
        this);
  }
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::SortingLayer, engine::Component) {
  using Varn::LumoToolkit::SortingLayer;
  t.Field("SortingLayerName", &SortingLayer::SortingLayerName);
  t.Field("SortingOrder", &SortingLayer::SortingOrder);
}
