#include "engine/anim/AnimationSystem.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void AnimationSystem::Advance(float delta) {
  const float real = runtime_.GetClock().RealDelta();
  // Animators enabled by an event this frame join at the end and start next frame.
  const std::size_t count = animators_.Size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators_.At(i);
    if (!animator) continue;
    try {
      animator->Advance(animator->UnscaledTime() ? real : delta);
    } catch (const std::exception& e) {
      Log::Error("Animator on '" + animator->DisplayName() + "' failed: " + e.what(), animator);
    }
  }
  animators_.Compact();
  const std::size_t systems = particles_.Size();
  for (std::size_t i = 0; i < systems; ++i)
    if (Particles* p = particles_.At(i)) p->Simulate(delta);
  particles_.Compact();
}

}  // namespace engine
