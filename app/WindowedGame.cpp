/*
 * Runs the game in a window, one Frame call at a time. Open builds everything through Start and
 * gives no game if a step fails; the caller then repeats Frame until it returns false and calls
 * Finish. Each frame pumps events, lets the inspector and autopilot prepare, steps the runtime,
 * takes a series picture when one is due, and presents. The session owns the runtime that the
 * other parts refer to, so it is created before them and destroyed after them.
 */
#include "app/WindowedGame.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdio>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/HeadlessPlay.h"
#include "app/WindowEvents.h"
#include "app/WindowedPilot.h"
#include "app/WindowedPlay.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/DeviceTraits.h"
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

// Null unless set; Start hands it to the inspector, so it has to be set before Open.
std::uint64_t (*allocationCounter)() = nullptr;

// The UI's two faces; a window without them would show no text at all.
std::string MissingFont() {
  // Gives the path of the first missing face, or an empty string when both exist.
  for (std::string_view face : {engine::ui::Fonts::kRegular, engine::ui::Fonts::kBold}) {
    const std::filesystem::path path =
        std::filesystem::path(engine::ui::Fonts::kFolder) / (std::string(face) + ".ttf");
    if (!std::filesystem::exists(path)) return path.string();
  }
  return {};
}

// The index is 0-based, so index 0 in a level of three sections shows as "section 1 of 3".
void DrawGamePanel(CoreController& core) {
  ImGui::Text("state %s", GameStateName(core));
  ImGui::Text("section %d of %d", core.CurrentSectionIndex() + 1,
              static_cast<int>(core.CurrentLevel().size()));
  ImGui::Text("enemies left %d", static_cast<int>(core.AllEnemies().size()));
}

// Hands the code back, so a caller can report and return in one statement.
int Fail(const std::string& reason, int code) {
  std::fputs(fmt::format("puffball: {}\n", reason).c_str(), stderr);
  return code;
}

// Ticks divided by ticks per second, as doubles to keep the fraction: 500 ticks at 1000 a second
// give 0.5.
double SecondsSince(std::uint64_t start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

void SetAllocationCounter(std::uint64_t (*count)()) {
  allocationCounter = count;
}

WindowedGame::WindowedGame(const LaunchOptions& options) : options_(options) {}

// Defined here because the header only forward-declares the types its unique pointers delete.
WindowedGame::~WindowedGame() = default;

std::unique_ptr<WindowedGame> WindowedGame::Open(const LaunchOptions& options, int& exitCode) {
  // The constructor is private, which rules out make_unique. When Start fails, the half-built game
  // is destroyed on return.
  std::unique_ptr<WindowedGame> game(new WindowedGame(options));
  exitCode = game->Start();
  if (exitCode != 0) return nullptr;
  return game;
}

int WindowedGame::Start() {
  engine::WindowOptions windowOptions;
  windowOptions.width = options_.windowWidth;
  windowOptions.height = options_.windowHeight;
  // A run that ends on its own is a capture or a check: it need not wait for the display.
  windowOptions.vsync = options_.frames == 0;
  std::string error;
  // Checked before the window opens, so a missing font ends the run without one flashing up.
  if (const std::string font = MissingFont(); !font.empty())
    return Fail("font file missing: " + font + " (install fonts-dejavu-core)", 1);
  window_ = engine::Window::Open(windowOptions, error);
  if (!window_) return Fail(error, 1);

  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.fixedFrameDelta = 0.0;  // the real clock
  runtimeOptions.authoring = options_.editor;
  // Content errors return 2, apart from the 1 that display, font and renderer failures give.
  if (!session_.Load(options_, runtimeOptions)) {
    std::fputs(session_.Error().c_str(), stderr);
    return 2;
  }
  engine::Runtime& runtime = session_.GetRuntime();
  // Vibrations reach a connected gamepad.
  engine::NativeBridge::SetRumbleHandler(engine::GamepadRumble);
  // With the autopilot at the controls the window's events still arrive (quit, keys for the
  // inspector), but touches come from the autopilot's scripted finger.
  if (options_.autopilot) {
    // Owned here and never given to the input system, so real touches do not mix with the scripted
    // ones.
    windowOnly_ = std::make_unique<engine::SdlInputSource>();
    input_ = windowOnly_.get();
  } else {
    // The input system owns this source; input_ only borrows it.
    input_ = &runtime.System<engine::InputSystem>().EmplaceSource<engine::SdlInputSource>();
  }
  renderer_ = &runtime.System<engine::RenderSystem>();
  // Play (not pictures taken for a check) starts at the device's tier and steps down when the
  // device cannot keep up.
  renderer_->quality.Start(engine::RenderQuality::StartTier(engine::ThisDevice()));
  // Off whenever a screenshot path is given, so the quality does not step down between pictures.
  renderer_->quality.adaptive = options_.screenshot.empty();
  if (!renderer_->Init(error)) return Fail(error, 1);
  SDL_StartTextInput();

  CoreController& core = session_.Core();
  inspector_ = std::make_unique<engine::Inspector>(runtime, *window_, *renderer_);
  // The captured core belongs to the session, which is declared before the inspector and so
  // outlives it.
  inspector_->gamePanel = [&core] { DrawGamePanel(core); };
  if (allocationCounter) inspector_->allocationCount = allocationCounter;
  if (options_.editor) {
    engine::Scene& scene = runtime.GetScene();
    // Kept as a member so that the drawing stays connected after Start; it disconnects before the
    // session goes.
    sectionLines_ = engine::ScopedListener<engine::DebugLineSystem&>(
        runtime.System<engine::DebugLineSystem>().onCollect,
        [&scene](engine::DebugLineSystem& lines) { SectionLines::Draw(scene, lines); });
  }
  // The app controller warms up the saved level in the first frame; the menus start it.
  if (options_.autopilot) {
    // Without a seed the autopilot gets 0, the same as asking for seed 0.
    pilot_ = std::make_unique<Autopilot>(runtime, core, AutopilotSkillNamed(options_.skill),
                                         options_.seed.value_or(0));
    hands_ = std::make_unique<WindowedPilot>(runtime, session_.App(), *pilot_, options_.levels);
  }
  // Made last, since it takes the input source and the inspector chosen above.
  events_ = std::make_unique<WindowEvents>(runtime, *input_, window_.get(), inspector_.get());
  return 0;
}

bool WindowedGame::Frame() {
  if (engine::App::QuitRequested() || !events_->Pump()) return false;
  // Events are pumped even while paused, because a restore event is what ends the pause.
  idle_ = events_->Paused() || window_->Minimised();
  // Idle calls are not counted, so they use up none of the `--frames` limit and trigger no
  // screenshot.
  if (idle_) return true;  // nothing to show
  const std::uint64_t frameStart = SDL_GetPerformanceCounter();
  inspector_->BeforeFrame();
  if (hands_) hands_->BeforeFrame();
  session_.GetRuntime().Frame();
  // Measured before Present and Swap, so a wait for the display is left out here, while
  // lastFrameSeconds_ includes it.
  inspector_->AfterFrame(SecondsSince(frameStart));
  ++frames_;
  const bool series = !options_.screenshot.empty() && options_.screenshotEvery > 0;
  // With an interval of 30, pictures follow frames 30, 60, 90 and so on, each named by its frame
  // number.
  if (series && frames_ % options_.screenshotEvery == 0)
    Shoot(engine::Screenshot::SeriesFile(options_.screenshot, frames_));
  renderer_->Present(window_->DrawableWidth(), window_->DrawableHeight());
  window_->Swap();
  lastFrameSeconds_ = SecondsSince(frameStart);
  // Tested after drawing: a limit of 100 shows the hundredth frame and then ends the run. 0 sets
  // no limit.
  if (options_.frames > 0 && frames_ >= options_.frames) return false;
  return !(hands_ && hands_->Done());
}

void WindowedGame::Finish() {
  // A second call does nothing, so the summary and the quit message go out once.
  if (finished_) return;
  finished_ = true;
  const bool series = !options_.screenshot.empty() && options_.screenshotEvery > 0;
  // A series has already written its pictures, so the plain path is used only for a single final
  // one.
  if (!options_.screenshot.empty() && !series) Shoot(options_.screenshot);
  // Printed only when the autopilot completed its run; closing the window early gives no summary.
  if (hands_ && hands_->Done()) {
    fmt::print("autopilot: {} of {} levels won\n", hands_->LevelsWon(), hands_->LevelsEnded());
    std::fflush(stdout);
  }
  // Sent before the save, so preferences changed in response to quitting are saved too.
  session_.GetRuntime().SendAppQuit();
  engine::Preferences::Shared().Save();
  SDL_StopTextInput();
}

// Writes the renderer's last picture to `path`; a failure is reported and the run goes on.
void WindowedGame::Shoot(const std::filesystem::path& path) {
  std::string error;
  // The pixel buffer is a member, so a series can reuse it from one picture to the next.
  if (!renderer_->ReadPicture(pixels_)) {
    engine::Log::Warning(fmt::format("{}: no picture was drawn yet", path.string()));
    return;
  }
  if (!engine::Screenshot::WritePng(path, renderer_->PictureWidth(), renderer_->PictureHeight(),
                                    pixels_, error))
    engine::Log::Error(error);
}

}  // namespace app
