/*
 * Turns the enabled canvases into the ordered list of meshes to draw. Advance runs BuildMeshes,
 * which calls Collect to sort the canvases, refresh the active ones and walk their hierarchies,
 * then has each visual found build its mesh. The lists are cleared and refilled on each pass, so
 * spans handed out earlier should not be kept across one.
 */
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
}

void Canvases::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void Canvases::Sort() {
  // Sorting orders may change at any time; an insertion sort keeps canvases of one order in
  // the order they were enabled in, without allocating.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    std::size_t j = i;
    // The strict comparison leaves equals in place: A, B, C with orders 1, 0, 1 become B, A, C.
    for (; j > 0 && canvases_[j - 1]->SortingOrder() > canvas->SortingOrder(); --j)
      canvases_[j] = canvases_[j - 1];
    canvases_[j] = canvas;
  }
}

std::span<Canvas* const> Canvases::All() {
  Sort();
  return canvases_;
}

// The state is passed by value, so a group affects its own object and what lies below it, but not
// its siblings.
void Canvases::Walk(SceneObject& object, GroupState state) {
  const int count = object.ComponentCount();
  // Groups get a pass of their own, so a visual listed before its object's group still receives
  // the group's effect.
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
    // A canvas below other objects starts from the state resolved at its parent, so groups above
    // it still count.
    Walk(root, root.Parent() ? Group::Resolve(*root.Parent()) : GroupState{});
  }
  return drawn_;
}

void Canvases::BuildMeshes() {
  Collect();
  items_.clear();
  for (const DrawnVisual& drawn : drawn_) {
    const Mesh& mesh = drawn.visual->BuildMesh(drawn.groups);
    // Stores the address of the mesh, not a copy.
    if (!mesh.Empty()) items_.push_back(&mesh);
  }
}

void Canvases::Advance(float delta) {
  (void)delta;
  BuildMeshes();
}

}  // namespace engine::ui
