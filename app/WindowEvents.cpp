/*
 * Drains SDL's event queue and passes each event along a chain: quit, window, pause and focus,
 * inspector, input source. Whoever takes an event ends its chain. Pausing goes through one flag,
 * so the runtime hears only of changes.
 */
#include "app/WindowEvents.h"

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/device/Inspector.h"
#include "engine/device/SdlInputSource.h"
#include "engine/device/Window.h"

namespace app {

WindowEvents::WindowEvents(engine::Runtime& runtime, engine::SdlInputSource& input,
                           engine::Window* window, engine::Inspector* inspector)
    : runtime_(runtime), input_(input), window_(window), inspector_(inspector) {}

bool WindowEvents::Pump() {
  SDL_Event event;
  // Handle is called before the flag is tested, so events queued after a quit are still handled,
  // and one false keeps the result false.
  bool running = true;
  while (SDL_PollEvent(&event)) running = Handle(event) && running;
  // Set after the queue is drained, so a resize in it counts at once. Window and drawable sizes
  // can differ on high-density displays.
  if (window_)
    input_.SetViewSize(window_->Width(), window_->Height(), window_->DrawableWidth(),
                       window_->DrawableHeight());
  return running;
}

bool WindowEvents::Handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return false;
  if (window_ && window_->Handle(event)) return true;
  // Window events bypass the inspector and go on to the input source as well.
  if (event.type == SDL_WINDOWEVENT) OnWindowEvent(event.window.event);
  // The inspector keeps what it uses (clicks on its window, typing in its fields).
  if (inspector_ && event.type != SDL_WINDOWEVENT && inspector_->Handle(event)) return true;
  input_.Handle(event);
  return true;
}

void WindowEvents::OnWindowEvent(int what) {
  switch (what) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      runtime_.SendAppFocused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      runtime_.SendAppFocused(true);
      break;
    default:
      break;
  }
}

void WindowEvents::SetPaused(bool paused) {
  // Hidden and minimised may both arrive for one action; the second changes nothing and is not
  // sent.
  if (paused == paused_) return;
  paused_ = paused;
  runtime_.SendAppPaused(paused);
}

}  // namespace app
