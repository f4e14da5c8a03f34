/*
 * Runs the game in a desktop window, from start-up checks through the frame loop to saving on
 * exit. Start-up goes in order through fonts, window, session content and renderer, and the first
 * failure returns an exit code. The loop then pumps events, lets the autopilot act if there is
 * one, runs a frame, takes any due screenshot, presents and paces itself. The inspector times that
 * frame from outside, and its allocation source has to be set before the run begins.
 */
#include "app/WindowedPlay.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "app/WindowEvents.h"
#include "app/WindowedPilot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/GamepadRumble.h"
#include "engine/device/Inspector.h"
#include "engine/device/RenderSystem.h"
#include "engine/device/SdlInputSource.h"
#include "engine/device/Window.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/render/DebugLineSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Fonts.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/level/SectionLines.h"

namespace app {
namespace {

// Null until SetAllocationCounter is called; PlayWindowed then leaves the inspector without an
// allocation source.
std::uint64_t (*allocationCounter)() = nullptr;

// The UI's two faces; a window without them would show no text at all.
std::string MissingFont() {
  // Returns the path of the first face that is absent, so the error can name it; an empty string
  // means both files exist.
  for (std::string_view face : {engine::ui::Fonts::kRegular, engine::ui::Fonts::kBold}) {
    const std::filesystem::path path =
        std::filesystem::path(engine::ui::Fonts::kFolder) / (std::string(face) + ".ttf");
    if (!std::filesystem::exists(path)) return path.string();
  }
  return {};
}

void DrawGamePanel(CoreController& core) {
  ImGui::Text("state %s", GameStateName(core));
  // The section index counts from zero, so index 0 of a three-section level reads "section 1 of
  // 3".
  ImGui::Text("section %d of %d", core.CurrentSectionIndex() + 1,
              static_cast<int>(core.CurrentLevel().size()));
  ImGui::Text("enemies left %d", static_cast<int>(core.AllEnemies().size()));
}

// Hands `code` back so that a caller can report and return in one statement.
int Fail(const std::string& reason, int code) {
  std::fputs(fmt::format("puffball: {}\n", reason).c_str(), stderr);
  return code;
}

// Writes the renderer's last picture to `path`; a failure is reported and the run goes on.
void Shoot(const engine::RenderSystem& renderer, const std::filesystem::path& path,
           std::vector<std::uint8_t>& pixels) {
  // `pixels` belongs to the caller, so a series of shots can reuse one buffer.
  std::string error;
  if (!renderer.ReadPicture(pixels)) {
    engine::Log::Warning(fmt::format("{}: no picture was drawn yet", path.string()));
    return;
  }
  if (!engine::Screenshot::WritePng(path, renderer.PictureWidth(), renderer.PictureHeight(), pixels,
                                    error))
    engine::Log::Error(error);
}

}  // namespace

void SetAllocationCounter(std::uint64_t (*count)()) {
  allocationCounter = count;
}

// Goes by the environment alone. A variable that is set but empty does not count: an empty DISPLAY
// with WAYLAND_DISPLAY=wayland-0 still gives true.
bool DisplayAvailable() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

int PlayWindowed(const LaunchOptions& options) {
  engine::WindowOptions windowOptions;
  windowOptions.width = options.windowWidth;
  windowOptions.height = options.windowHeight;
  // A run that ends on its own is a capture or a check: it need not wait for the display.
  windowOptions.vsync = options.frames == 0;
  std::string error;
  if (const std::string font = MissingFont(); !font.empty())
    return Fail("font file missing: " + font + " (install fonts-dejavu-core)", 1);
  // Declared before the session, so the window is destroyed after the runtime and its render
  // system.
  std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, error);
  if (!window) return Fail(error, 1);

  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.fixedFrameDelta = 0.0;  // the real clock
  runtimeOptions.authoring = options.editor;
  GameSession session;
  if (!session.Load(options, runtimeOptions)) {
    // The session's error text is printed as it stands, without the prefix that Fail adds.
    std::fputs(session.Error().c_str(), stderr);
    return 2;
  }
  engine::Runtime& runtime = session.GetRuntime();
  // Vibrations reach a connected gamepad.
  engine::NativeBridge::SetRumbleHandler(engine::GamepadRumble);
  // With the autopilot at the controls the window's events still arrive (quit, keys for the
  // inspector), but touches come from the autopilot's scripted finger.
  std::unique_ptr<engine::SdlInputSource> windowOnly;
  if (options.autopilot) windowOnly = std::make_unique<engine::SdlInputSource>();
  engine::SdlInputSource& input =
      options.autopilot
          ? *windowOnly
          : runtime.System<engine::InputSystem>().EmplaceSource<engine::SdlInputSource>();
  engine::RenderSystem& renderer = runtime.System<engine::RenderSystem>();
  if (!renderer.Init(error)) return Fail(error, 1);
  SDL_StartTextInput();

  CoreController& core = session.Core();
  engine::Inspector inspector(runtime, *window, renderer);
  // The reference to `core` stays valid because the session is declared before the inspector and
  // so outlives it.
  inspector.gamePanel = [&core] { DrawGamePanel(core); };
  if (allocationCounter) inspector.allocationCount = allocationCounter;
  // Declared outside the `if` so that the subscription lasts for the whole run; inside, it would
  // end at the closing brace.
  engine::ScopedListener<engine::DebugLineSystem&> sectionLines;
  if (options.editor) {
    engine::Scene& scene = runtime.GetScene();
    sectionLines = engine::ScopedListener<engine::DebugLineSystem&>(
        runtime.System<engine::DebugLineSystem>().onCollect,
        [&scene](engine::DebugLineSystem& lines) { SectionLines::Draw(scene, lines); });
  }
  // The app controller warms up the saved level in the first frame; the menus start it.
  std::unique_ptr<Autopilot> pilot;
  // Holds a reference to `*pilot`, so it is declared after the pilot and destroyed before it.
  std::unique_ptr<WindowedPilot> hands;
  if (options.autopilot) {
    pilot = std::make_unique<Autopilot>(runtime, core, AutopilotSkillNamed(options.skill),
                                        options.seed.value_or(0));
    hands = std::make_unique<WindowedPilot>(runtime, session.App(), *pilot, options.levels);
  }
  WindowEvents events(runtime, input, window.get(), &inspector);
  std::vector<std::uint8_t> pixels;
  const std::filesystem::path shots(options.screenshot);
  // With a path and an interval, shots are numbered by frame; with a path alone, one picture is
  // taken after the loop.
  const bool series = !options.screenshot.empty() && options.screenshotEvery > 0;
  int frames = 0;
  while (!engine::App::QuitRequested() && events.Pump()) {
    if (events.Paused() || window->Minimised()) {
      // A null event pointer leaves the event in SDL's queue for the next Pump. The skipped pass
      // runs no game frame and does not count towards `frames`.
      SDL_WaitEventTimeout(nullptr, 100);  // nothing to show: sleep until something happens
      continue;
    }
    const std::uint64_t frameStart = SDL_GetPerformanceCounter();
    inspector.BeforeFrame();
    if (hands) hands->BeforeFrame();
    runtime.Frame();
    inspector.AfterFrame(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency()));
    ++frames;
    // The count is already raised here, so an interval of 30 shoots frames 30, 60, 90 and not the
    // first.
    if (series && frames % options.screenshotEvery == 0)
      Shoot(renderer, engine::Screenshot::SeriesFile(shots, frames), pixels);
    renderer.Present(window->DrawableWidth(), window->DrawableHeight());
    window->Swap();
    if (options.frames > 0 && frames >= options.frames) break;
    if (hands && hands->Done()) break;
    const int target = engine::App::TargetFrameRate();
    // Runs with a frame limit have vsync off and skip the pacing, so they go as fast as they can.
    if (!windowOptions.vsync || target <= 0) continue;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // Sleeps off what is left of the frame: at a target of 60 with 10 ms spent, 6.7 ms remain and
    // SDL_Delay gets 6. Remainders of 2 ms or less are not slept.
    const double wait = 1.0 / target - spent;
    if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }
  if (!options.screenshot.empty() && !series) Shoot(renderer, shots, pixels);
  // Closing the window before the levels are done prints no result.
  if (hands && hands->Done())
    fmt::print("autopilot: {} of {} levels won\n", hands->LevelsWon(), hands->LevelsEnded());

  // The quit notice goes out before the save, so preferences changed in answer to it are still
  // written.
  runtime.SendAppQuit();
  engine::Preferences::Shared().Save();
  SDL_StopTextInput();
  return 0;
}

}  // namespace app
