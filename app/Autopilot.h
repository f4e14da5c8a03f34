#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {
class Runtime;
class ScriptedInputSource;
}  // namespace engine

class AI;
class CoreController;

namespace app {

/// A player that uses only what a player has: it looks at the view (the rig's aim and the
/// enemies in front of it) and acts through the scripted touch source, as a finger would. Each
/// frame it picks the nearest living enemy of the section in play that is in view, works out the
/// drag that turns the aim onto it from the aim sensitivity and the screen height, presses,
/// drags and holds to fire, and lifts when there is nothing to shoot or when the drag would
/// leave the screen (to press again at the centre).
class Autopilot {
 public:
  /// Installs a scripted touch source in `runtime`'s input.
  Autopilot(engine::Runtime& runtime, CoreController& core);

  /// Decides what the finger does in the coming frame; call once before each frame.
  void Act();

  /// Presses made so far (each anchors a new drag).
  int Presses() const { return presses_; }

 private:
  AI* PickTarget() const;
  /// Euler degrees (pitch, yaw) that point the muzzle at `point`.
  engine::Vec2 AimAt(engine::Vec3 point) const;
  void Lift();

  engine::Runtime& runtime_;
  CoreController& core_;
  engine::ScriptedInputSource& finger_;
  bool down_ = false;
  bool reanchor_ = false;
  engine::Vec2 downPos_{0.0f};
  engine::Vec3 rotationOnDown_{0.0f};
  int presses_ = 0;
};

}  // namespace app
