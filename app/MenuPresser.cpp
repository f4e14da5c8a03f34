/*
 * Finds a button by the method its click is bound to and taps it through scripted pointer input. A
 * press runs as a chain: wait until the button is found, listen for its click, schedule the touch,
 * then run frames until the click arrives or the wait runs out. Tap alone runs no frames, so its
 * caller must.
 */
#include "app/MenuPresser.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Group.h"
#include "engine/ui/Rect.h"

namespace app {

MenuPresser::MenuPresser(engine::Runtime& runtime) : runtime_(runtime) {}

engine::ScriptedInputSource& MenuPresser::Source() {
  auto& input = runtime_.System<engine::InputSystem>();
  // A scripted source already in place is reused; otherwise one is installed on first use.
  if (auto* scripted = dynamic_cast<engine::ScriptedInputSource*>(input.Source())) return *scripted;
  return input.EmplaceSource<engine::ScriptedInputSource>();
}

engine::ui::Button* MenuPresser::Find(std::string_view method, bool settled) const {
  // A control a finger can reach is on a canvas: the level's thousands of objects are not
  // looked through for one.
  std::vector<engine::ui::Button*> buttons;
  for (const engine::ui::Canvas* canvas : runtime_.System<engine::ui::CanvasSystem>().All())
    if (canvas->Owner().ActiveInHierarchy()) canvas->Owner().FindAllDown(buttons);
  for (engine::ui::Button* button : buttons) {
    if (!button->ActiveAndEnabled() || !button->IsInteractable()) continue;
    // A player waits for a screen to be there: not while it fades in or out.
    if (settled && engine::ui::Group::Resolve(button->Owner()).alpha < 0.99f) continue;
    for (const auto& binding : button->onClick.Bindings())
      if (binding.method == method) return button;
  }
  return nullptr;
}

bool MenuPresser::PressWhenShown(std::string_view method, int frames) {
  engine::ui::Button* button = nullptr;
  // The condition stores what it finds, so after a timeout the pointer is null and nothing is
  // pressed.
  runtime_.RunUntil([&] { return (button = Find(method)) != nullptr; }, frames);
  return button && Press(*button);
}

bool MenuPresser::Press(engine::ui::Button& button) {
  bool clicked = false;
  // Connected before the tap, so the click cannot come unheard.
  engine::ScopedListener<> click(button.onClick.Listeners(), [&clicked] { clicked = true; });
  Tap(button);
  runtime_.RunUntil([&clicked] { return clicked; }, kAnswerFrames);
  return clicked;
}

void MenuPresser::Tap(engine::ui::Button& button) {
  // The point is fixed now; a button that moves before the press is not followed.
  const engine::Vec2 at = button.Owner().Get<engine::ui::Rect>()->WorldRect().Center();
  engine::ScriptedInputSource& source = Source();
  // Press and lift fall on separate frames: if the next is 10, down at 10 and up at 11.
  const std::int64_t frame = source.NextFrame();
  source.Press(frame, at);
  source.Release(frame + 1);
}

}  // namespace app
