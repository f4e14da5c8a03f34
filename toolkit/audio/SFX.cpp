/*
 * Builds a sound object from the template or from scratch, places it under the parent, and gives
 * it its clip and mixer output before waking and playing it. The returned instance can then be
 * used to change the pitch.
 */
#include "toolkit/audio/SFX.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/assets/Clone.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/audio/SFXInstance.h"

namespace Varn::LumoToolkit {

SFXInstance* SFX::Play(engine::Transform* parent) const {
  if (!customPrefab && !clip) return nullptr;
  SFXInstance* instance = Instanciate(parent);
  // The instance must have its source by now, as it is used without a test; createDefaultInstance
  // sets it explicitly.
  engine::SoundSource& source = *instance->audioSource;
  // Without a clip the template's own sound stays, and the object is named after that one.
  if (clip) source.SetSound(clip);
  if (group.mixer) source.SetOutput(group);
  instance->Owner().name = source.GetSound() ? "SFX_" + source.GetSound()->name : "SFX_noclip";
  // The default object wakes only now, with its clip: its play-on-create finds the sound.
  instance->Owner().SetActive(true);
  source.Play();
  return instance;
}

SFXInstance* SFX::Instanciate(engine::Transform* parent) const {
  SFXInstance* instance =
      customPrefab ? engine::Clone(customPrefab.Get(), nullptr) : createDefaultInstance();
  engine::Transform& transform = instance->GetTransform();
  transform.SetParent(parent, true);
  // Set after the parent, because the zero is relative to it: the sound sits at the parent's
  // origin.
  transform.SetLocalPosition(engine::Vec3(0.0f));
  return instance;
}

SFXInstance* SFX::createDefaultInstance() {
  engine::SceneObject* object = engine::SceneObject::Create("SFX", nullptr, false);
  auto* source = object->Add<engine::SoundSource>();
  source->SetSpatialBlend(0.0f);
  source->SetPlayOnCreate(true);
  auto* instance = object->Add<SFXInstance>();
  instance->autoDestroyOnEnd = true;
  instance->audioSource = source;
  return instance;
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::SFX, void) {
  using Varn::LumoToolkit::SFX;
  t.Field("customPrefab", &SFX::customPrefab);
  t.Field("clip", &SFX::clip);
  t.Field("group", &SFX::group);
}
