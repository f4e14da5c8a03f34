#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/BoundEvent.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Varn::LumoToolkit::UI {

class UIMenusController;

/// Base of every screen: one way to appear (Show) and one to go away (Hide), through the
/// "Show" and "Hide" triggers of an optional animator. The controller that registered the
/// screen records it while it is shown, so the back key closes the newest screen that
/// accepts it.
class UIMenuBase : public engine::Component {
  ENGINE_TYPE(UIMenuBase)

 public:
  /// Raised with the screen's object name.
  using UIMenuEvent = engine::BoundEvent<std::string>;
  /// Raised with the screen's object name, then the interaction id.
  using UIMenuInteractionEvent = engine::BoundEvent<std::string, std::string>;

  /// Raised by Show once the screen is visible.
  UIMenuEvent onShow;
  /// Raised first thing in Hide.
  UIMenuEvent onHide;
  /// Raised by OnInteraction.
  UIMenuInteractionEvent onInteraction;

  /// Activates the screen (and toEnableOnShow), cancels a pending "Hide", fires "Show",
  /// raises onShow and records the screen on its controller.
  virtual void Show();
  /// Raises onHide, takes the screen off its controller's record, and hides it through the
  /// "Hide" trigger when the animator has one (the animation ends in DisableNow), else at
  /// once.
  virtual void Hide();
  /// With hideOnBack: hides the screen and returns true; otherwise false.
  virtual bool OnBack();
  /// Deactivates the screen's object at once (the end of the hide animation).
  void DisableNow();

  /// The controller that registered this screen; empty when none did.
  const engine::Ref<UIMenusController>& MenuController() const { return menuController; }

 protected:
  /// Raises onInteraction with the screen's name and `interactionId`.
  void OnInteraction(const std::string& interactionId);
  /// Resets the trigger `id` when the animator has a parameter of that name.
  void ResetTrigger(std::string_view id);
  /// The hash of the animator's first parameter named `name`; nothing when there is none,
  /// or the animator is missing or its own object is inactive by its own flag.
  std::optional<int> GetAnimParameter(std::string_view name) const;

  /// Optional; receives "Show" and "Hide".
  engine::Ref<engine::Animator> animator;
  /// Optional; activated on every Show and left alone by Hide.
  engine::Ref<engine::SceneObject> toEnableOnShow;
  /// Whether the back key hides this screen.
  bool hideOnBack = false;
  /// Set by the controller when it registers the screen.
  engine::Ref<UIMenusController> menuController;

 private:
  friend class UIMenusController;
  void SetMenuController(UIMenusController* controller);
};

}  // namespace Varn::LumoToolkit::UI
