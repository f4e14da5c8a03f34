#include "app/AutopilotView.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "game/enemies/AI.h"
#include "game/enemies/HitTarget.h"
#include "toolkit/utils/CameraUtils.h"

namespace app {

using Varn::LumoToolkit::CameraUtils;

AutopilotView::AutopilotView(engine::Runtime& runtime)
    : runtime_(runtime), enemyMask_(engine::Layers::Mask("Enemy")) {}

const AutopilotView::Sighting* AutopilotView::Find(int id) const {
  for (const Sighting& s : Seen())
    if (s.id == id) return &s;
  return nullptr;
}

AI* AutopilotView::EnemyOf(const engine::SceneObject& object) {
  for (std::size_t i = 0; i < ownerCount_; ++i)
    if (owners_[i].object == &object) return owners_[i].enemy;
  AI* enemy = AI::Of(object);
  if (ownerCount_ < owners_.size()) owners_[ownerCount_++] = {&object, enemy};
  return enemy;
}

bool AutopilotView::InSight(const AI& enemy, const engine::Mat4& viewProjection, engine::Vec3 eye,
                            Sighting& sighting) {
  // The trunk first: it is what a player's eye goes to.
  const engine::Ref<HitTarget>* parts[] = {&enemy.topBody, &enemy.head,     &enemy.bottomBody,
                                           &enemy.leftArm, &enemy.rightArm, &enemy.leftLeg,
                                           &enemy.rightLeg};
  engine::PhysicsSystem& physics = runtime_.System<engine::PhysicsSystem>();
  for (const engine::Ref<HitTarget>* ref : parts) {
    const HitTarget* part = ref->TryGet();
    if (!part) continue;
    const engine::Vec3 point = part->GetTransform().Position();
    if (!CameraUtils::IsInViewport(viewProjection, point)) continue;
    const engine::Vec3 to = point - eye;
    const float distance = glm::length(to);
    if (distance < 1e-3f) continue;
    // The first thing on the line from the eye must be this enemy, not a wall or a crate.
    engine::Hit hit;
    if (!physics.Raycast(eye, to / distance, distance + 0.25f, hit)) continue;
    if (!hit.collider || EnemyOf(hit.collider->Owner()) != &enemy) continue;
    sighting.point = point;
    sighting.distance = distance;
    return true;
  }
  return false;
}

void AutopilotView::Look() {
  count_ = 0;
  ownerCount_ = 0;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vec3 eye = camera->GetTransform().Position();
  const engine::Mat4 viewProjection = camera->ViewProjection();
  const int found = runtime_.System<engine::PhysicsSystem>().OverlapCapsule(
      eye, eye + engine::Vec3(0.0f, 0.01f, 0.0f), kRange, enemyMask_, candidates_);
  std::size_t looked = 0;
  for (int i = 0; i < found && count_ < seen_.size(); ++i) {
    const engine::SceneObject& part = candidates_[static_cast<std::size_t>(i)]->Owner();
    // Most of what is around is off the screen: skip it before looking for its owner.
    if (!CameraUtils::IsInViewport(viewProjection, part.GetTransform().Position())) continue;
    // Each body is looked at once, however many of its parts are around.
    const engine::SceneObject* body = part.Parent();
    const auto end = looked_.begin() + static_cast<std::ptrdiff_t>(looked);
    if (body && std::find(looked_.begin(), end, body) != end) continue;
    AI* enemy = EnemyOf(part);
    if (enemy && &enemy->Owner() == body && looked < looked_.size()) looked_[looked++] = body;
    // A floating ragdoll plainly is no threat any more.
    if (!enemy || enemy->Dead() || Find(enemy->InstanceId())) continue;
    Sighting sighting;
    if (!InSight(*enemy, viewProjection, eye, sighting)) continue;
    sighting.enemy = enemy;
    sighting.id = enemy->InstanceId();
    sighting.walking = enemy->Walking();
    // Nearest first.
    std::size_t at = count_++;
    while (at > 0 && seen_[at - 1].distance > sighting.distance) {
      seen_[at] = seen_[at - 1];
      --at;
    }
    seen_[at] = sighting;
  }
}

}  // namespace app
