#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/LogHistory.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

union SDL_Event;

namespace engine {

class Component;
class FieldInfo;
class RenderSystem;
class SceneObject;
class Window;

/// Counts a frame's physics steps for the inspector's timings.
class FrameProbeSystem final : public RuntimeSystem {
 public:
  explicit FrameProbeSystem(Runtime& runtime) { (void)runtime; }
  void BeginFrame() override { steps_ = 0; }
  void Step(float stepLength) override {
    (void)stepLength;
    ++steps_;
  }
  /// Where the frame calls it (see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::FRAME_TIMING;
  /// Physics steps of the current (or last) frame.
  int Steps() const { return steps_; }

 private:
  int steps_ = 0;
};

/// The F1 debug window of a windowed run: the scene tree with a search, the selected object's
/// components with every field through its field table (editable, with undo of the last
/// edit), a game panel the app fills, frame timings, pause, one-frame steps, the time scale
/// and the recent log (every level, kept from the inspector's making on). Drawn as an overlay
/// of the renderer. Needs the renderer's GuiContext.
class Inspector {
 public:
  Inspector(Runtime& runtime, Window& window, RenderSystem& renderer);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  bool visible = false;
  /// Draws the game's own section (state, section, enemies left).
  std::function<void()> gamePanel;
  /// Heap allocations made so far by the process, when the app can count them.
  std::function<std::uint64_t()> allocationCount;

  /// Takes one SDL event: F1 shows or hides it; while shown, the events it wants (the mouse
  /// over its windows, typing in its fields) are its own. Returns whether it took the event.
  bool Handle(const SDL_Event& event);
  /// Pause holds the game clock until unpaused or stepped, whatever the game's own time scale.
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  /// Pauses and lets exactly the next frame run at the chosen time scale.
  void StepOneFrame() {
    paused_ = true;
    stepOne_ = true;
  }

  /// Before a frame: applies pause, one-frame steps and the time scale to the clock's debugging
  /// scale; the game's own scale stays as the game set it.
  void BeforeFrame();
  /// After a frame: records its timings (`frameSeconds` of wall time).
  void AfterFrame(double frameSeconds);

  /// The log lines its log panel shows.
  const LogHistory& RecentLog() const { return recentLog_; }

 private:
  void Draw();
  void DrawControls();
  void DrawTree(SceneObject& object);
  void DrawSelection();
  void DrawLog();
  void DrawField(Component& component, const FieldInfo& field, void* object);
  void Remember(Component& component, const FieldInfo& field, const Json& before);
  void Undo();

  Runtime& runtime_;
  RenderSystem& renderer_;
  std::string search_;
  Ref<SceneObject> selected_;
  bool paused_ = false;
  bool stepOne_ = false;
  float timeScale_ = 1.0f;
  double frameMs_ = 0.0;
  int steps_ = 0;
  double allocationsPerFrame_ = 0.0;
  std::uint64_t lastAllocations_ = 0;
  // The last edit: which field of which component, and its JSON before.
  Ref<Component> undoComponent_;
  const FieldInfo* undoField_ = nullptr;
  Json undoValue_;
  std::string undoLabel_;
  LogHistory recentLog_{kLogLines};
  bool showDebugLines_ = false;
  std::size_t shownLogTotal_ = 0;
  static constexpr std::size_t kLogLines = 300;
};

}  // namespace engine
