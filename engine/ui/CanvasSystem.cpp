#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCasts.h"
#include "engine/ui/Visual.h"

namespace engine::ui {

CanvasSystem::CanvasSystem(Runtime& runtime) {
  (void)runtime;
  canvases_.reserve(16);
  drawn_.reserve(512);
  items_.reserve(512);
}

void CanvasSystem::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  canvases_.push_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void CanvasSystem::Sort() {
  // Sorting orders may change at any time; an insertion sort keeps canvases of one order in
  // the order they were enabled in, without allocating.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    std::size_t j = i;
    for (; j > 0 && canvases_[j - 1]->SortingOrder() > canvas->SortingOrder(); --j)
      canvases_[j] = canvases_[j - 1];
    canvases_[j] = canvas;
  }
}

std::span<Canvas* const> CanvasSystem::All() {
  Sort();
  return canvases_;
}

void CanvasSystem::Walk(SceneObject& object, GroupState state, bool root) {
  constexpr int kMost = 32;  // components looked at per object
  UiCasts casts[kMost];
  const int count = std::min(object.ComponentCount(), kMost);
  for (int i = 0; i < count; ++i) {
    casts[i] = UiCasts::Of(object.ComponentAt(i));
    if (!root && casts[i].canvas && casts[i].canvas->Enabled()) return;  // drawn by its own entry
  }
  // Groups first, so an object's own group applies to its own visuals.
  for (int i = 0; i < count; ++i)
    if (casts[i].group && casts[i].group->Enabled()) casts[i].group->Apply(state);
  for (int i = 0; i < count; ++i)
    if (casts[i].visual && casts[i].visual->Enabled()) drawn_.push_back({casts[i].visual, state});
  const int children = object.ChildCount();
  for (int i = 0; i < children; ++i) {
    SceneObject* child = object.Child(i);
    if (child->ActiveSelf()) Walk(*child, state, false);
  }
}

std::span<const DrawnVisual> CanvasSystem::Collect() {
  Sort();
  drawn_.clear();
  for (Canvas* canvas : canvases_) {
    SceneObject& root = canvas->Owner();
    if (!root.ActiveInHierarchy()) continue;
    canvas->Refresh();
    Walk(root, root.Parent() ? Group::Resolve(*root.Parent()) : GroupState{}, true);
  }
  return drawn_;
}

void CanvasSystem::BuildMeshes() {
  Collect();
  items_.clear();
  for (const DrawnVisual& drawn : drawn_) {
    const Mesh& mesh = drawn.visual->BuildMesh(drawn.groups);
    if (!mesh.Empty()) items_.push_back(&mesh);
  }
}

void CanvasSystem::Advance(float delta) {
  (void)delta;
  if (buildMeshes) {
    BuildMeshes();
    return;
  }
  // Nothing draws the visuals: the canvases are fitted to the screen, and the visuals are
  // walked only when something asks for them (Collect, the pointer's hit tests).
  Sort();
  for (Canvas* canvas : canvases_)
    if (canvas->Owner().ActiveInHierarchy()) canvas->Refresh();
}

}  // namespace engine::ui
