/*
 * Feeds hand-made SDL events to WindowEvents and checks where they end up, without opening a
 * window. Window events must arrive as pause and focus calls on a component, mouse presses must
 * arrive in the input system, and a quit must make Handle return false.
 */
#include "app/WindowEvents.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/SdlInputSource.h"
#include "engine/input/InputSystem.h"

namespace {

// Records the app callbacks as words in one list, so that their order can be checked as well as
// their number.
class AppCalls : public engine::Component {
 public:
  std::vector<std::string> calls;
  void OnAppPaused(bool paused) override { calls.push_back(paused ? "paused" : "resumed"); }
  void OnAppFocused(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowEvents, PauseFocusAndQuitReachTheApp) {
  engine::Runtime runtime;
  auto& input = runtime.System<engine::InputSystem>().EmplaceSource<engine::SdlInputSource>();
  auto* calls = engine::SceneObject::Create("App")->Add<AppCalls>();
  app::WindowEvents events(runtime, input, nullptr, nullptr);

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  for (const SDL_Event& e :
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_HIDDEN),  // one pause
        Window(SDL_WINDOWEVENT_RESTORED), press, Window(SDL_WINDOWEVENT_FOCUS_LOST),
        Window(SDL_WINDOWEVENT_FOCUS_GAINED)})
    EXPECT_TRUE(events.Handle(e));
  // Six events give four calls: minimizing and hiding together count as one pause, and the press
  // makes no call.
  EXPECT_EQ(calls->calls, (std::vector<std::string>{"paused", "resumed", "blur", "focus"}));
  EXPECT_FALSE(events.Paused());
  EXPECT_FALSE(events.Handle(quit));

  // The press went to the input, and losing focus canceled it.
  runtime.Frame();
  const auto& touches = runtime.System<engine::InputSystem>();
  ASSERT_EQ(touches.TouchCount(), 1);
  EXPECT_EQ(touches.GetTouch(0).phase, engine::TouchPhase::BEGAN);
  runtime.Frame();
  // Press and cancellation came in before any frame ran, yet each gets a frame of its own, so the
  // game sees the touch begin before it is canceled.
  EXPECT_EQ(touches.GetTouch(0).phase, engine::TouchPhase::CANCELED);
}

}  // namespace
