/*
 * After each frame, moves the sight over the point the rig's beam aims at, or hides it when the
 * rig, beam, weapon, camera or shooting is lacking. The beam is looked up through the current rig
 * and kept along with that rig's instance id.
 */
#include "game/ui/UIReticle.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "game/flow/CoreController.h"
#include "game/player/BeamView.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"

BeamView* UIReticle::CurrentBeam() {
  CoreController* game = core.TryGet();
  Player* rig = game ? game->CurrentPlayer() : nullptr;
  if (!rig) return nullptr;
  // Searches again only for another rig or when the kept beam is gone, so a new rig never gets the
  // old one's beam.
  if (rig->InstanceId() != beamOf || !beam) {
    beamOf = rig->InstanceId();
    beam = rig->Owner().FindDown<BeamView>();
  }
  return beam.TryGet();
}

void UIReticle::Show(bool visible) {
  if (visible == shown) return;
  shown = visible;
  if (engine::ui::Rect* sight = reticle.TryGet()) sight->Owner().SetActive(visible);
}

void UIReticle::OnEnabled() {
  // Claiming to be shown keeps Show(false) from returning early, so the sight really goes off.
  shown = true;
  Show(false);
}

void UIReticle::OnAfterFrame() {
  BeamView* view = CurrentBeam();
  const Weapon* weapon = view ? view->weapon.TryGet() : nullptr;
  const engine::Camera* camera = engine::Camera::Main();
  engine::ui::Rect* sight = reticle.TryGet();
  if (!weapon || !camera || !sight || !weapon->IsShooting()) {
    Show(false);
    return;
  }
  const engine::Vec3 at = camera->WorldToScreen(view->AimPoint());
  // Depth is tested before x and y are used.
  if (at.z <= 0.0f) {
    Show(false);
    return;
  }
  // Canvas world positions are screen pixels.
  engine::Transform& transform = sight->GetTransform();
  transform.SetPosition(engine::Vec3(at.x, at.y, transform.Position().z));
  Show(true);
}

ENGINE_FIELDS(UIReticle, engine::Component) {
  t.Field("core", &UIReticle::core);
  t.Field("reticle", &UIReticle::reticle);
}
