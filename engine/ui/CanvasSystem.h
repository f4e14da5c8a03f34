#pragma once

#include <span>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Group.h"

namespace engine::ui {

class Canvas;
class Visual;
class Mesh;

/// One visual in drawing order, with what its groups make of it this frame.
struct DrawnVisual {
  Visual* visual = nullptr;
  GroupState groups;
};

/// The runtime's canvases: their drawing order (canvases by sorting order, then each
/// hierarchy depth-first, parent before children, later siblings on top), layout at the UI
/// stage of the frame and the meshes the renderer draws. Reach it with
/// runtime.System<CanvasSystem>(). Warm frames allocate nothing.
class CanvasSystem final : public RuntimeSystem {
 public:
  explicit CanvasSystem(Runtime& runtime);

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  /// The enabled canvases, in drawing order.
  std::span<Canvas* const> All();

  /// Walks every canvas now: the active and enabled visuals, bottom first.
  std::span<const DrawnVisual> Collect();
  /// Visuals as the last Collect found them.
  std::span<const DrawnVisual> Drawn() const { return drawn_; }

  /// Collects and brings every visual's mesh up to date; the meshes, bottom first, are what
  /// the renderer draws (DrawItems()).
  void BuildMeshes();
  /// The meshes of the last BuildMeshes, bottom first; empty ones left out.
  std::span<const Mesh* const> DrawItems() const { return items_; }

  /// Build the meshes at the UI stage of each frame (default on). A run that draws nothing
  /// (headless play) turns it off: the canvases still fit the screen, the visuals are walked
  /// only when asked for, and text lays itself out when read.
  bool buildMeshes = true;

  /// Frame stage 6: the canvases fitted, and the visuals walked and their meshes built unless
  /// buildMeshes is off.
  void Advance(float delta) override;
  /// Where the frame calls it (see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::UI_LAYOUT;

 private:
  void Walk(SceneObject& object, GroupState state, bool root);
  void Sort();

  std::vector<Canvas*> canvases_;
  std::vector<DrawnVisual> drawn_;
  std::vector<const Mesh*> items_;
};

}  // namespace engine::ui
