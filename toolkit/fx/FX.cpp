/*
 * Plays an effect on a copy obtained from PoolsManager: PlayInstance settles the parent and the
 * place, wakes the copy and has PlayInternal start its animator, particles, sound and camera
 * trigger. PlayNow and TryPlayInstance are shorter ways into PlayInstance.
 */
#include "toolkit/fx/FX.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "toolkit/audio/SFXInstance.h"
#include "toolkit/fx/FXCamAnimator.h"
#include "toolkit/pooling/PoolsManager.h"

namespace Varn::LumoToolkit {

FX* FX::PlayInstance(engine::Transform* spawnerObj, engine::Transform* otherParent) {
  engine::Transform* spawner = spawnerObj ? spawnerObj : defaultSpawningCont.TryGet();
  const bool ownParent = otherParent != nullptr;
  if (ownParent && !spawner) {
    // The copy would go under the other parent with nowhere to be placed.
    engine::Log::Warning(
        "FX.PlayInstance: another parent was given but no spawner and no default spawning "
        "container to place the copy at; nothing is played",
        this);
    return nullptr;
  }
  // With no other parent the spawner serves as both parent and place. It may be null here, and the
  // copy is then requested with a null parent.
  engine::Transform* parent = ownParent ? otherParent : spawner;
  FX* copy = Pooling::PoolsManager::InstantiatePrefab(this, parent);
  if (!copy) return nullptr;
  copy->Owner().SetActive(true);
  copy->PlayInternal();
  // Only a copy under another parent has to be moved to the spawner. Its sound was created as a
  // child in PlayInternal, so it moves along.
  if (ownParent)
    copy->GetTransform().SetPositionAndRotation(spawner->Position(), spawner->Rotation());
  return copy;
}

void FX::TryPlayInstance(FX* fx, engine::Transform* spawnerObj, engine::Transform* otherParent) {
  if (fx) fx->PlayInstance(spawnerObj, otherParent);
}

void FX::PlayNow() {
  PlayInstance(nullptr, nullptr);
}

void FX::PlayInternal() {
  if (engine::Animator* anim = animator.TryGet()) anim->SetTrigger("Play");
  PlayParticles();
  // Null when the effect has neither a template nor a clip.
  sfxInstance_ = soundFx.Play(&GetTransform());
  // The camera trigger comes last because of these early returns: a step added below them would be
  // skipped whenever there is no trigger or no main camera.
  if (cameraTrigger.empty()) return;
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  if (auto* cam = camera->Owner().Get<FXCamAnimator>()) cam->Trigger(cameraTrigger);
}

void FX::PlayParticles() {
  // The single system and the array are both used, so a system listed in both gets Play twice.
  if (engine::Particles* single = particles.TryGet()) single->Play();
  for (const auto& system : particlesArray)
    if (engine::Particles* p = system.TryGet()) p->Play();
}

// Covers the same systems as PlayParticles; the animator and the sound are left running.
void FX::StopParticles() {
  if (engine::Particles* single = particles.TryGet()) single->Stop();
  for (const auto& system : particlesArray)
    if (engine::Particles* p = system.TryGet()) p->Stop();
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::FX, engine::Component) {
  t.Field("animator", &Varn::LumoToolkit::FX::animator);
  t.Field("particlesArray", &Varn::LumoToolkit::FX::particlesArray);
  t.Field("soundFx", &Varn::LumoToolkit::FX::soundFx);
  t.Field("cameraTrigger", &Varn::LumoToolkit::FX::cameraTrigger);
  t.Field("defaultSpawningCont", &Varn::LumoToolkit::FX::defaultSpawningCont);
  t.Field("particles", &Varn::LumoToolkit::FX::particles);
}
