/*
 * Tracks enabled lights in one process-wide list and answers which one lights the current runtime.
 * OnEnabled and OnDisabled keep the list in step with the components, and Main walks it in the
 * order of enabling, so the light enabled longest ago wins.
 */
#include "engine/render/Light.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<Light*>& EnabledLights() {
  static std::vector<Light*> lights;
  return lights;
}

}  // namespace

Light* Light::Main() {
  Runtime* runtime = Runtime::Current();
  for (Light* light : EnabledLights())
    if (light->Owner().GetScene().GetRuntime() == runtime) return light;
  return nullptr;
}

Vec3 Light::Direction() const {
  const Vec3 forward = GetTransform().Forward();
  const float length = glm::length(forward);
  // A forward too short to normalise would give NaN or huge values, so the light then shines
  // straight down.
  return length > 1e-6f ? forward / length : Vec3(0.0f, -1.0f, 0.0f);
}

void Light::OnEnabled() {
  EnabledLights().push_back(this);
}

void Light::OnDisabled() {
  // Removal keeps the order of the rest, on which Main's choice depends.
  std::erase(EnabledLights(), this);
}

}  // namespace engine

ENGINE_FIELDS(engine::Light, engine::Component) {
  using engine::Light;
  t.Field("colour", &Light::colour);
  t.Field("intensity", &Light::intensity);
  t.Field("ambientSky", &Light::ambientSky);
  t.Field("ambientGround", &Light::ambientGround);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("shadowDistance", &Light::shadowDistance);
}
