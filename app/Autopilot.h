#pragma once

#include <array>
#include <cstdint>

#include "app/AutopilotSkill.h"
#include "app/AutopilotView.h"
#include "engine/math/Math.h"
#include "engine/math/Pcg32.h"

namespace engine {
class Runtime;
class ScriptedInputSource;
}  // namespace engine

class CoreController;

namespace app {

/// A player that has only what a player has: the screen and a finger. It knows of an enemy only
/// while the enemy shows on the screen, not hidden behind anything (AutopilotView); it takes a
/// moment to react to one, moves its finger no faster than a hand does and aims with a hand's
/// error, by skill. It acts through the scripted touch source: presses, drags and holds to fire
/// at the chosen enemy, lifts when nothing is in view or when the drag runs out of screen (to
/// press again on the other side). Enemies that walk come first, then the nearest, and a walking
/// one clearly nearer than the walking one aimed at takes over; an enemy standing still that does
/// not swell under the beam for a while is let be until it sets off walking; one walking at the rig
/// never is. The same seed and skill play the same game.
class Autopilot {
 public:
  /// Installs a scripted touch source in `runtime`'s input.
  Autopilot(engine::Runtime& runtime, CoreController& core,
            const AutopilotSkill& skill = kDefaultAutopilotSkill, std::uint64_t seed = 0);

  /// Decides what the finger does in the coming frame; call once before each frame.
  void Act();

  /// Presses made so far (each anchors a new drag).
  int Presses() const { return presses_; }
  const AutopilotSkill& Skill() const { return skill_; }
  /// What it saw when it last acted.
  const AutopilotView& View() const { return view_; }

 private:
  // A standing enemy let be until a game time, seconds, or until it sets off walking.
  struct LetBe {
    int id = 0;
    double until = 0.0;
  };

  const AutopilotView::Sighting* Choose(double now);
  bool IsLetBe(const AutopilotView::Sighting& sighting, double now) const;
  /// Sum of the visible swelling of the target's parts (0–100 each).
  float Swelling(const AutopilotView::Sighting& target) const;
  void Stray();
  /// Euler degrees (pitch, yaw) that point the muzzle at `point`.
  engine::Vec2 AimAt(engine::Vec3 point) const;
  void Drag(engine::Vec2 aim, float seconds);
  void Lift();

  engine::Runtime& runtime_;
  CoreController& core_;
  engine::ScriptedInputSource& finger_;
  AutopilotView view_;
  AutopilotSkill skill_;
  engine::Pcg32 random_;

  int targetId_ = 0;
  double chosenAt_ = 0.0;
  double strayAt_ = 0.0;
  engine::Vec2 error_{0.0f};
  double firingSince_ = -1.0;
  float swellingAtFire_ = 0.0f;
  std::array<LetBe, 8> letBe_{};

  bool down_ = false;
  bool reanchor_ = false;
  engine::Vec2 fingerAt_{0.0f};
  engine::Vec2 downPos_{0.0f};
  engine::Vec3 rotationOnDown_{0.0f};
  int presses_ = 0;
};

}  // namespace app
