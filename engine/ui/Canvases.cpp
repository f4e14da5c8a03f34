#include "engine/ui/Canvases.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Visual.h"

namespace engine::ui {

Canvases::Canvases(Runtime& runtime) {
  (void)runtime;
  canvases_.reserve(16);
  drawn_.reserve(512);
  items_.reserve(512);
}

void Canvases::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  canvases_.push_back(&canvas);
  sorted_ = false;
}

void Canvases::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void Canvases::Sort() {
  // Stable: canvases of one sorting order keep the order they were enabled in.
  if (sorted_) return;
  sorted_ = true;
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortingOrder() < b->SortingOrder();
  });
}

std::span<Canvas* const> Canvases::All() {
  Sort();
  return canvases_;
}

void Canvases::Walk(SceneObject& object, GroupState state) {
  const int count = object.ComponentCount();
  for (int i = 0; i < count; ++i)
    if (const auto* group = dynamic_cast<const Group*>(object.ComponentAt(i)))
      if (group->Enabled()) group->Apply(state);
  for (int i = 0; i < count; ++i) {
    auto* visual = dynamic_cast<Visual*>(object.ComponentAt(i));
    if (visual && visual->Enabled()) drawn_.push_back({visual, state});
  }
  const int children = object.ChildCount();
  for (int i = 0; i < children; ++i) {
    SceneObject* child = object.Child(i);
    if (!child->ActiveSelf()) continue;
    // A nested canvas is drawn by its own entry.
    if (child->Get<Canvas>() && child->Get<Canvas>()->Enabled()) continue;
    Walk(*child, state);
  }
}

std::span<const DrawnVisual> Canvases::Collect() {
  Sort();
  drawn_.clear();
  for (Canvas* canvas : canvases_) {
    SceneObject& root = canvas->Owner();
    if (!root.ActiveInHierarchy()) continue;
    canvas->Refresh();
    Walk(root, root.Parent() ? Group::Resolve(*root.Parent()) : GroupState{});
  }
  return drawn_;
}

void Canvases::BuildMeshes() {
  Collect();
  items_.clear();
  for (const DrawnVisual& drawn : drawn_) {
    const Mesh& mesh = drawn.visual->BuildMesh(drawn.groups);
    if (!mesh.Empty()) items_.push_back(&mesh);
  }
}

void Canvases::Advance(float delta) {
  (void)delta;
  BuildMeshes();
}

}  // namespace engine::ui
