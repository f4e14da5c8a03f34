/*
 * Chooses a look from the level number and applies it to the camera, the light, the scenery and
 * the level's sections. Apply runs on the core controller's warm-up event, and once on enabling if
 * a level is already there. It copies values out of the look, so a later edit to the asset shows
 * only after the next Apply. References that are empty are skipped one by one, and the rest is
 * still dressed.
 */
#include "game/level/LevelLooks.h"

#include <algorithm>

#include "engine/assets/Clone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/flow/CoreController.h"
#include "game/level/LevelLook.h"
#include "game/level/LookSurface.h"
#include "game/level/PropSpot.h"
#include "game/level/Section.h"

namespace {

void Paint(engine::SceneObject& root, const LevelLook& look) {
  for (LookSurface* surface : root.FindAllDown<LookSurface>(true))
    if (surface->slot >= 0 && surface->slot < static_cast<int>(look.palette.size()))
      surface->Paint(look.palette[static_cast<std::size_t>(surface->slot)]);
}

void StandProps(engine::SceneObject& root, const LevelLook& look) {
  // Also keeps the remainder below from dividing by zero.
  if (look.props.empty()) return;
  const auto count = static_cast<int>(look.props.size());
  for (PropSpot* spot : root.FindAllDown<PropSpot>()) {
    // Wraps negative variants too, as C++ remainders keep the sign: with 3 props, -1 gives -1,
    // then 2, and stays 2; 4 gives 1.
    const int pick = ((spot->variant % count) + count) % count;
    const engine::Transform* prop = look.props[static_cast<std::size_t>(pick)].TryGet();
    if (!prop) continue;
    engine::Clone(prop, &spot->Owner());
  }
}

}  // namespace

const LevelLook* LevelLooks::LookOf(std::int64_t levelIdx) const {
  if (looks.empty()) return nullptr;
  // A setting of zero or less counts as 1, which keeps the division valid.
  const std::int64_t per = std::max(1, levelsPerLook);
  const auto count = static_cast<std::int64_t>(looks.size());
  // With 10 levels per look and 3 looks, level 25 takes look 2 and level 30 returns to look 0.
  const std::int64_t index = ((std::max<std::int64_t>(levelIdx, 0) / per) % count);
  return looks[static_cast<std::size_t>(index)].TryGet();
}

void LevelLooks::Apply() {
  const CoreController* game = core.TryGet();
  // No controller means no look, so the check below covers both and the controller can be used
  // further down.
  const LevelLook* look = game ? LookOf(game->CurrentLevelIdx()) : nullptr;
  if (!look) return;
  if (engine::Camera* view = camera.TryGet()) {
    view->skyTop = look->skyTop;
    view->skyHorizon = look->skyHorizon;
    view->skyBottom = look->skyBottom;
  }
  if (engine::Light* sun = light.TryGet()) {
    sun->colour = look->lightColour;
    sun->ambientSky = look->ambientSky;
    sun->ambientGround = look->ambientGround;
  }
  for (const auto& object : scenery)
    if (engine::SceneObject* root = object.TryGet()) Paint(*root, *look);
  // The props stand first, so that they are painted with the rest of their section.
  for (const auto& section : game->CurrentLevel()) {
    if (!section) continue;
    StandProps(section->Owner(), *look);
    Paint(section->Owner(), *look);
  }
}

void LevelLooks::OnEnabled() {
  CoreController* game = core.TryGet();
  if (!game) return;
  // The listener holds a reference rather than a bare pointer, so a call after this component is
  // destroyed does nothing.
  warmup = game->onWarmup.Add([self = engine::Ref<LevelLooks>(this)] {
    if (self) self->Apply();
  });
  listening = true;
  // Catches up with a level that was built before this component began to listen.
  if (!game->CurrentLevel().empty()) Apply();
}

void LevelLooks::OnDisabled() {
  // The flag tells a real registration from the initial id, as enabling without a controller
  // registers nothing.
  if (CoreController* game = core.TryGet(); game && listening) game->onWarmup.Remove(warmup);
  listening = false;
}

ENGINE_FIELDS(LevelLooks, engine::Component) {
  t.Field("core", &LevelLooks::core);
  t.Field("camera", &LevelLooks::camera);
  t.Field("light", &LevelLooks::light);
  t.Field("scenery", &LevelLooks::scenery);
  t.Field("looks", &LevelLooks::looks);
  t.Field("levelsPerLook", &LevelLooks::levelsPerLook);
}
