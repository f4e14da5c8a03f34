/*
 * Turns each frame's touches into calls on the handlers of scene objects. A finger claims a slot
 * when it begins, and the press stores in it the nearest object for each kind of handler. Later
 * phases use those stored objects, so a drag or release reaches its receiver wherever the finger
 * has gone, while hover is looked up afresh from the topmost hit. The slot is freed when the touch
 * ends or is cancelled.
 */
#include "engine/ui/PointerSystem.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Visual.h"

namespace engine::ui {
namespace {

// The handler H on `object` itself, active and enabled, or null.
template <class H>
H* HandlerOn(SceneObject* object) {
  if (!object || !object->ActiveInHierarchy()) return nullptr;
  for (int i = 0; i < object->ComponentCount(); ++i) {
    Component* c = object->ComponentAt(i);
    // A disabled handler is passed over, so a later enabled one on the same object can still
    // answer.
    if (auto* h = dynamic_cast<H*>(c); h && c->Enabled()) return h;
  }
  return nullptr;
}

// The nearest object at or above `from` with an H.
template <class H>
SceneObject* HandlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent())
    if (HandlerOn<H>(o)) return o;
  return nullptr;
}

// Calls `call` on the H of `object`, keeping an exception inside the handler that threw.
template <class H, class F>
void Send(SceneObject* object, const char* what, F&& call) {
  // Looked up again at each send, because the object may have been switched off since it was
  // stored; the call is then dropped.
  H* handler = HandlerOn<H>(object);
  if (!handler) return;
  try {
    call(*handler);
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " handler failed: " + e.what(), object);
  }
}

}  // namespace

PointerSystem::PointerSystem(Runtime& runtime) : runtime_(runtime) {
  hits_.reserve(64);
}

std::span<Visual* const> PointerSystem::HitAll(Vec2 screenPoint) {
  hits_.clear();
  HitAll(screenPoint, hits_);
  return hits_;
}

void PointerSystem::HitAll(Vec2 screenPoint, std::vector<Visual*>& out) {
  const auto drawn = runtime_.System<CanvasSystem>().Collect();
  // The list is in drawing order, so walking it backwards gives the topmost visual first.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Visual* visual = it->visual;
    if (!visual->hitTarget) continue;
    if (!it->groups.blocksInput && !dynamic_cast<const UnfilteredHitTarget*>(visual)) continue;
    if (visual->HitTest(screenPoint)) out.push_back(visual);
  }
}

void PointerSystem::SetSelected(SceneObject* object) {
  if (object == selected_.TryGet()) return;
  SceneObject* old = selected_.TryGet();
  // Stored before either handler runs, so both see the new object in Selected().
  selected_ = object;
  Send<SelectHandler>(old, "Deselect", [](SelectHandler& h) { h.OnDeselected(); });
  Send<SelectHandler>(object, "Select", [](SelectHandler& h) { h.OnSelected(); });
}

// Returns the finger's slot or, with `make`, claims a free one reset to defaults. Null means the
// finger is not followed or all slots are taken.
PointerSystem::Pointer* PointerSystem::Find(int fingerId, bool make) {
  for (Pointer& p : pointers_)
    if (p.active && p.fingerId == fingerId) return &p;
  if (!make) return nullptr;
  for (Pointer& p : pointers_) {
    if (p.active) continue;
    p = Pointer{};
    p.active = true;
    p.fingerId = fingerId;
    return &p;
  }
  return nullptr;
}

void PointerSystem::BeginFrame() {
  const InputSystem* input = runtime_.FindSystem<InputSystem>();
  if (!input) return;
  for (const Touch& touch : input->Touches()) Follow(touch);
}

void PointerSystem::Follow(const Touch& touch) {
  // Only a beginning touch may claim a slot, so a finger that found none is ignored for the rest
  // of its touch.
  Pointer* pointer = Find(touch.fingerId, touch.phase == TouchPhase::BEGAN);
  if (!pointer) return;
  const auto hits = HitAll(touch.position);
  // Taken out before any handler runs, since a handler that calls HitAll refills the buffer behind
  // this span.
  Visual* top = hits.empty() ? nullptr : hits.front();
  SceneObject* topObject = top ? &top->Owner() : nullptr;
  PointerEvent event;
  event.pointerId = touch.fingerId;
  event.position = touch.position;
  event.delta = touch.deltaPosition;
  // On the first frame the slot does not hold the press position yet; Begin stores it later.
  event.pressPosition = touch.phase == TouchPhase::BEGAN ? touch.position : pointer->pressPosition;
  event.hit = top;

  if (touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELED) {
    End(*pointer, topObject, event, touch.phase == TouchPhase::CANCELED);
    return;
  }
  // Comes before Begin, so a handler gets its enter ahead of the press.
  Hover(*pointer, HandlerObject<HoverHandler>(topObject), event);
  if (touch.phase == TouchPhase::BEGAN) {
    Begin(*pointer, topObject, event);
    return;
  }
  SceneObject* drag = pointer->drag.TryGet();
  if (!drag) return;
  // Measured from the press, not from the last frame: with a threshold of 10, a shift of (6, 8) is
  // just enough. A moving touch gets its first drag move in the same frame as the begin.
  if (!pointer->dragging && glm::length(touch.position - pointer->pressPosition) >= dragThreshold) {
    pointer->dragging = true;
    Send<DragHandler>(drag, "Drag", [&](DragHandler& h) { h.OnDragBegin(event); });
  }
  if (pointer->dragging && touch.phase == TouchPhase::MOVED)
    Send<DragHandler>(drag, "Drag", [&](DragHandler& h) { h.OnDragMove(event); });
}

void PointerSystem::Hover(Pointer& pointer, SceneObject* over, const PointerEvent& event) {
  SceneObject* old = pointer.hover.TryGet();
  if (old == over) return;
  pointer.hover = over;
  Send<HoverHandler>(old, "Exit", [&](HoverHandler& h) { h.OnPointerExit(event); });
  Send<HoverHandler>(over, "Enter", [&](HoverHandler& h) { h.OnPointerEnter(event); });
}

// Each kind of handler is searched for separately, so a press can go to a child while the drag
// goes to its ancestor. With no SelectHandler above the hit, the selection is cleared.
void PointerSystem::Begin(Pointer& pointer, SceneObject* top, const PointerEvent& event) {
  pointer.pressPosition = event.position;
  pointer.press = HandlerObject<PressHandler>(top);
  pointer.release = HandlerObject<ReleaseHandler>(top);
  pointer.click = HandlerObject<ClickHandler>(top);
  pointer.drag = HandlerObject<DragHandler>(top);
  pointer.dragging = false;
  SetSelected(HandlerObject<SelectHandler>(top));
  Send<PressHandler>(pointer.press.TryGet(), "Press", [&](PressHandler& h) { h.OnPress(event); });
}

// The order is release, click, drag end, then hover exit. A cancelled touch still gets the others,
// so that handlers can let go of their state, but no click.
void PointerSystem::End(Pointer& pointer, SceneObject* top, const PointerEvent& event,
                        bool canceled) {
  Send<ReleaseHandler>(pointer.release.TryGet(), "Release",
                       [&](ReleaseHandler& h) { h.OnRelease(event); });
  SceneObject* click = pointer.click.TryGet();
  // Compares the handler objects, not the visuals, so pressing one child and releasing over
  // another child of the same click object still counts.
  if (!canceled && click && HandlerObject<ClickHandler>(top) == click)
    Send<ClickHandler>(click, "Click", [&](ClickHandler& h) { h.OnClick(event); });
  if (pointer.dragging)
    Send<DragHandler>(pointer.drag.TryGet(), "Drag", [&](DragHandler& h) { h.OnDragEnd(event); });
  Hover(pointer, nullptr, event);
  pointer = Pointer{};
}

}  // namespace engine::ui
