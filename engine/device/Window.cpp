/*
 * Opens an SDL window with an OpenGL context and keeps its sizes in step with the desktop. Open
 * works in a fixed order: video subsystem, GL attributes, window, context, version check, first
 * RefreshSize. A failure on the way returns null, and the destructor undoes whatever was already
 * made. Later, SDL events come through Handle, and size changes end in RefreshSize, which also
 * feeds Screen.
 */
#include "engine/device/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// SDL's video subsystem stays up once started: closing it would unload the GL driver, and
// windows come and go (tests). It ends with the process.
bool videoUp = false;

// The flag is tested first, so SDL's video is started once however many windows open. A failed
// start leaves it false, and the next Open tries again.
bool AcquireVideo(std::string& error) {
  if (!videoUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("no display: {}", SDL_GetError());
    return false;
  }
  videoUp = true;
  return true;
}

void ReleaseVideo() {}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (!AcquireVideo(error)) return nullptr;
  std::unique_ptr<Window> window(new Window());

  // SDL uses these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The renderer multisamples into its own framebuffers; the window's needs none.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.width), std::max(1, options.height), flags);
  if (!window->window_) {
    error = fmt::format("cannot open a window: {}", SDL_GetError());
    ReleaseVideo();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  // epoxy gives major times ten plus minor: 3.3 is 33, and 32 would print as 3.2. It asks the
  // current context, so this has to follow the context's creation.
  if (epoxy_gl_version() < 33) {
    error = fmt::format("OpenGL 3.3 core is needed, the driver offers {}.{}",
                        epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  window->RefreshSize();
  Log::Info(fmt::format("window {}x{} (drawable {}x{}), {}", window->width_, window->height_,
                        window->drawableWidth_, window->drawableHeight_,
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return window;
}

Window::~Window() {
  // The context goes before the window it was made for. Either may still be null when Open gave up
  // early.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    ReleaseVideo();
  }
}

void Window::RefreshSize() {
  SDL_GetWindowSize(window_, &width_, &height_);
  width_ = std::max(1, width_);
  height_ = std::max(1, height_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // A minimised window reports 0×0 whatever SDL returned above, which also makes the test below
  // skip Screen.
  if (Minimised()) {
    drawableWidth_ = 0;
    drawableHeight_ = 0;
  }
  // Screen keeps its last real size while there is nothing to draw into.
  if (drawableWidth_ > 0 && drawableHeight_ > 0) Screen::SetSize(drawableWidth_, drawableHeight_);
}

bool Window::Minimised() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

// The flag changes only once SDL agrees, so after a refusal the next F11 asks for the same mode
// again.
void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(fmt::format("full screen is not available: {}", SDL_GetError()));
    return;
  }
  fullscreen_ = fullscreen;
  RefreshSize();
}

bool Window::Handle(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        RefreshSize();
        return false;  // the app still hears about minimise and restore
      default:
        return false;
    }
  }
  // Repeats are skipped because holding F11 would otherwise flip the mode over and over.
  if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
      !event.key.repeat) {
    SetFullscreen(!fullscreen_);
    return true;
  }
  return false;
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine
