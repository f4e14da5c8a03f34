#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

class Visual;

/// Base of the controls (Button, Toggle, RichTextField): whether it responds, and the colour
/// its target visual is tinted with while normal, pressed or disabled, faded over
/// `fadeDuration` real seconds. It responds when `interactable` and every group above allows.
class Control : public Component,
                public PressHandler,
                public ReleaseHandler,
                public ClickHandler,
                public HoverHandler {
  ENGINE_TYPE(Control)

 public:
  bool interactable = true;
  /// The visual tinted; empty takes the first visual on the same object.
  Ref<Visual> targetVisual;
  Colour normalColor{1.0f};
  Colour pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Colour disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Real seconds; 0 switches at once.
  float fadeDuration = 0.1f;

  /// Whether it responds to input now.
  bool IsInteractable() const;
  /// Whether a pointer pressed on it is still down and over it.
  bool IsPressed() const { return pressed_ && hovered_; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  /// A click while interactable.
  virtual void Clicked(const PointerEvent& event) { (void)event; }
  /// The visual tinted, or null.
  Visual* Target() const;
  /// Sets the tint at once to what the state asks (after a state change made in code).
  void SnapTint();

 private:
  Colour Wanted() const;

  bool pressed_ = false;
  bool hovered_ = false;
  Colour fadeFrom_{1.0f};
  Colour fadeTo_{1.0f};
  float fadeElapsed_ = 0.0f;
};

}  // namespace engine::ui
