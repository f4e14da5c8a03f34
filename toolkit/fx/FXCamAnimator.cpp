/*
 * Hands a trigger name on to the camera's animator, and does nothing when the animator reference
 * yields none.
 */
#include "toolkit/fx/FXCamAnimator.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/anim/Animator.h"

namespace Varn::LumoToolkit {

void FXCamAnimator::Trigger(std::string_view trigger) {
  if (engine::Animator* anim = animator.TryGet()) anim->SetTrigger(trigger);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::FXCamAnimator, engine::Component) {
  t.Field("animator", &Varn::LumoToolkit::FXCamAnimator::animator);
}
