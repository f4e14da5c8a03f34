/*
 * Fits a canvas to the screen: ScaleFactor works out pixels per canvas unit, and Refresh applies
 * it to the owner's transform and the root Rect. Refresh remembers the screen size and settings it
 * last fitted and returns early while they are unchanged. The setters only store a value and
 * invalidate the rects; the new fit comes with the next Refresh. While enabled, the canvas is
 * registered with CanvasSystem.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

void Canvas::SetReferenceResolution(Vec2 resolution) {
  referenceResolution_ = resolution;
  Rect::InvalidateAll();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  Rect::InvalidateAll();
}

void Canvas::SetMatchMode(ScreenMatchMode mode) {
  mode_ = mode;
  Rect::InvalidateAll();
}

float Canvas::ScaleFactor() const {
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  // A reference side below 1 counts as 1, so the divisions below never meet a zero.
  const Vec2 reference = glm::max(referenceResolution_, Vec2(1.0f));
  const Vec2 ratio = screen / reference;
  switch (mode_) {
    case ScreenMatchMode::EXPAND:
      return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::SHRINK:
      return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT:
      break;
  }
  // Clamped again because the registered field can be loaded without passing the setter.
  const float match = std::clamp(match_, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // Blending logarithms makes the mix geometric. For a 2160×1920 screen and a 1080×1920 reference
  // the ratios are 2 and 1: match 0.5 gives about 1.41, match 1 gives 1.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect& Canvas::GetRect() const {
  if (!rect_) {
    rect_ = Owner().Get<Rect>();
    if (!rect_) rect_ = Owner().Add<Rect>();
    // The Rect points back to its canvas; OnDestroyed clears the link so that it does not outlive
    // the canvas.
    rect_->canvas_ = const_cast<Canvas*>(this);
    Rect::InvalidateAll();
  }
  return *rect_;
}

void Canvas::Refresh() const {
  Rect& rect = GetRect();
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (screen == fittedScreen_ && referenceResolution_ == fittedReference_ &&
      match_ == fittedMatch_ && mode_ == fittedMode_)
    return;
  fittedScreen_ = screen;
  fittedMode_ = mode_;
  fittedReference_ = referenceResolution_;
  fittedMatch_ = match_;
  const float scale = ScaleFactor();
  Transform& transform = Owner().GetTransform();
  rect.pivot_ = Vec2(0.5f);
  transform.SetLocalRotation(IdentityQuat());
  transform.SetLocalScale(Vec3(scale));
  transform.SetPosition(Vec3(screen * 0.5f, 0.0f));
  // On a 1080×2400 screen with the default settings the scale is 1.25, so the root measures
  // 864×1920 units.
  rect.SetRootSize(screen / scale);
}

bool Canvas::ScreenToLocalPoint(const Rect& rect, Vec2 screenPoint, Vec2& local) {
  // Layout comes first, so that the transform read below matches the current rects.
  rect.Layout();
  const Vec3 scale = rect.Owner().GetTransform().LossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  const Vec3 p = rect.Owner().GetTransform().InverseTransformPoint(Vec3(screenPoint, 0.0f));
  local = Vec2(p.x, p.y);
  return true;
}

void Canvas::OnCreate() {
  GetRect();
}

void Canvas::OnEnabled() {
  Runtime& runtime = GetRuntime();
  runtime.System<PointerSystem>();
  runtime.System<CanvasSystem>().Add(*this);
}

void Canvas::OnDisabled() {
  // Either lookup may give null, and then there is no list to leave.
  if (Runtime* runtime = Owner().GetScene().GetRuntime())
    if (auto* canvases = runtime->FindSystem<CanvasSystem>()) canvases->Remove(*this);
}

void Canvas::OnDestroyed() {
  if (rect_) rect_->canvas_ = nullptr;
  Rect::InvalidateAll();
}

void Canvas::OnEdited() {
  // Edited fields bypass the setters, so the rects are invalidated here.
  Rect::InvalidateAll();
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Canvas, engine::Component) {
  using engine::ui::Canvas;
  t.Field("referenceResolution", &Canvas::referenceResolution_);
  t.Field("matchWidthOrHeight", &Canvas::match_);
  t.Field("screenMatchMode", &Canvas::mode_);
  t.Field("sortingOrder", &Canvas::sortingOrder_);
}
