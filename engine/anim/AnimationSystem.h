#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/core/Runtime.h"
#include "engine/core/SlotList.h"

namespace engine {

/// The frame's animation stage: advances every enabled animator (in scaled time, or real time
/// for unscaled ones), then simulates every playing particle system in scaled time. Runs
/// after OnAfterFrame and before audio, UI layout and drawing.
class AnimationSystem final : public RuntimeSystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}

  void Add(Animator& animator) { animators_.Add(animator); }
  void Remove(Animator& animator) { animators_.Remove(animator); }

  void Add(Particles& particles) { particles_.Add(particles); }
  void Remove(Particles& particles) { particles_.Remove(particles); }

  /// Animators and particle systems taking part now.
  int AnimatorCount() const { return animators_.Count(); }
  int ParticlesCount() const { return particles_.Count(); }

  void Advance(float delta) override;
  /// After physics, before audio (which reads the animated positions; see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::ANIMATION;

 private:
  Runtime& runtime_;
  SlotList<Animator, &Animator::systemSlot_> animators_;
  SlotList<Particles, &Particles::systemSlot_> particles_;
};

}  // namespace engine
