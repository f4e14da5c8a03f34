#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

class Visual;

/// A visual that also derives from this is hit wherever its own hit test says, whatever the
/// filters on it and its parents (a group that lets input through): a touch area that must
/// catch touches under any group. Its own hit-target flag still counts.
class UnfilteredHitTarget {
 public:
  virtual ~UnfilteredHitTarget() = default;
};

/// The UI's event system. Every frame, right after input is read and before any component
/// runs, it follows each touch (finger 0 and the others): hit tests, and sends press,
/// release, click, drag and enter / exit to the handler interfaces (PointerEvent.h) on the
/// hit object or its nearest ancestor that has an active and enabled one. Reach it with
/// runtime.System<PointerSystem>(); a canvas makes it. Warm frames allocate nothing.
class PointerSystem final : public RuntimeSystem {
 public:
  explicit PointerSystem(Runtime& runtime);

  /// The visuals under `screenPoint` (pixels), topmost first: canvases by sorting order,
  /// then later in the hierarchy on top. Visuals without the hit-target flag, inactive ones
  /// and those below a group that lets input through (unless they are UnfilteredHitTargets)
  /// are left out; alpha plays no part. The span lives until the next call.
  std::span<Visual* const> HitAll(Vec2 screenPoint);
  /// The same, appended to `out`.
  void HitAll(Vec2 screenPoint, std::vector<Visual*>& out);

  /// Pixels a pressed pointer must move before a drag begins (default 10).
  float dragThreshold = 10.0f;
  /// The object a press last selected, or null.
  SceneObject* Selected() const { return selected_.TryGet(); }
  /// Selects `object` (null: none), telling the old and new SelectHandlers.
  void SetSelected(SceneObject* object);

  /// Frame stage 1, after InputSystem.
  void BeginFrame() override;
  /// Where the frame calls it (see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::POINTER;

 private:
  struct Pointer {
    bool active = false;
    int fingerId = 0;
    Vec2 pressPosition{0.0f};
    Ref<SceneObject> press;    // the PressHandler object at the press
    Ref<SceneObject> release;  // the ReleaseHandler object at the press
    Ref<SceneObject> click;    // the ClickHandler object at the press
    Ref<SceneObject> drag;     // the DragHandler object at the press
    Ref<SceneObject> hover;    // the HoverHandler object under the pointer
    bool dragging = false;
  };

  void Follow(const Touch& touch);
  void Hover(Pointer& pointer, SceneObject* over, const PointerEvent& event);
  void Begin(Pointer& pointer, SceneObject* top, const PointerEvent& event);
  void End(Pointer& pointer, SceneObject* top, const PointerEvent& event, bool canceled);
  Pointer* Find(int fingerId, bool make);

  Runtime& runtime_;
  std::array<Pointer, InputSystem::kMaxTouches> pointers_{};
  std::vector<Visual*> hits_;
  Ref<SceneObject> selected_;
};

}  // namespace engine::ui
