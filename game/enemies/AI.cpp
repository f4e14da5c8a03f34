/*
 * Runs an enemy from its walk through death to removal. StartSection subscribes to the seven
 * parts, whose handlers store a weight and then test thresholds that turn on low gravity or call
 * DieNow. After death the same handlers track the most inflated part until forceFlyAway releases
 * the body, which OnFrame also does on a time or height limit. OnStep walks the living character
 * and destroys the dead one once it leaves the height band.
 */
#include "game/enemies/AI.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/enemies/HitTarget.h"
#include "game/enemies/RagdollScript.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/player/Player.h"

namespace {

// Whether any of a dead body around `body` may be on screen: within the sight cone of the
// camera, widened by the body's reach.
bool InSight(engine::Vec3 body, const TargetDef& tuning) {
  // An angle of 0 or below turns the sight test off, as does a missing camera; height alone then
  // decides.
  if (tuning.destroyOutOfSightAngle <= 0.0f) return false;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  const engine::Transform& eye = camera->GetTransform();
  const engine::Vec3 toBody = body - eye.Position();
  const float distance = glm::length(toBody);
  // An eye within the body's reach counts as seeing it. Past here the ratio given to asin is below
  // 1.
  if (distance <= tuning.destroyBodyRadius) return true;
  // The body's reach seen from the eye widens the cone it must be outside of.
  const float reach = std::asin(tuning.destroyBodyRadius / distance);
  // With a radius of 1 at distance 2 the reach is 30 degrees, so an angle of 40 becomes a cone of
  // 70 either side of forward.
  const float cone = glm::radians(tuning.destroyOutOfSightAngle) + reach;
  // Such a cone covers every direction, and beyond pi the cosine rises again, which would break
  // the comparison below.
  if (cone >= glm::pi<float>()) return true;
  const engine::Vec3 forward = eye.Rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
  // The dot product is distance times the cosine of the angle off forward, so neither acos nor a
  // normalised toBody is needed.
  return glm::dot(forward, toBody) > distance * std::cos(cone);
}

}  // namespace

AI* AI::Of(const engine::SceneObject& object) {
  // No class derives from AI: a component is one exactly when its type is, which is far
  // cheaper to tell than a cast.
  for (const engine::SceneObject* o = &object; o; o = o->Parent())
    for (int i = 0, count = o->ComponentCount(); i < count; ++i) {
      engine::Component* component = o->ComponentAt(i);
      if (component && typeid(*component) == typeid(AI)) return static_cast<AI*>(component);
    }
  return nullptr;
}

Section* AI::GetSection() const {
  return section.TryGet();
}

HitTarget* AI::HitTargetMax() const {
  return hitTargetMax.TryGet();
}

void AI::StartSection(Section* newSection, Player* player) {
  section = newSection;
  currentPlayer = player;
  canMove = true;
  Setup();
}

void AI::Setup() {
  // A second start must not call every handler twice per hit.
  Unsubscribe();
  // The listeners hold a Ref instead of a bare this, so a hit arriving after the character is gone
  // is dropped by TryGet.
  const engine::Ref<AI> self(this);
  auto subscribe = [&](engine::Ref<HitTarget>& part, void (AI::*handler)(float)) {
    return part->onHit.Add([self, handler](float ratio) {
      if (AI* chara = self.TryGet()) (chara->*handler)(ratio);
    });
  };
  // Unsubscribe pairs these ids with its own list by index, so both must keep the same order.
  // Every part must be assigned, since subscribing dereferences it unchecked.
  partListeners = {subscribe(leftLeg, &AI::ChangeLeftLeg),
                   subscribe(rightLeg, &AI::ChangeRightLeg),
                   subscribe(leftArm, &AI::ChangeLeftArm),
                   subscribe(rightArm, &AI::ChangeRightArm),
                   subscribe(head, &AI::ChangeHead),
                   subscribe(topBody, &AI::ChangeTopBody),
                   subscribe(bottomBody, &AI::ChangeBottomBody)};
  needRagdoll = true;
  fly = false;
  // Only loaded here; OnFrame counts it down once DieNow has set disable.
  timeDisable = RequireCoreDef().targetDef.maxTimeBeforeForceDisableAI;
}

void AI::Unsubscribe() {
  engine::Ref<HitTarget>* parts[] = {&leftLeg, &rightLeg, &leftArm,   &rightArm,
                                     &head,    &topBody,  &bottomBody};
  for (std::size_t i = 0; i < partListeners.size(); ++i) {
    // An id of 0 marks a part without a subscription, so a first Setup or a repeated call removes
    // nothing.
    if (partListeners[i] == 0) continue;
    if (HitTarget* part = parts[i]->TryGet()) part->onHit.Remove(partListeners[i]);
    partListeners[i] = 0;
  }
}

void AI::OnDestroyed() {
  Unsubscribe();
}

void AI::ChangeLeftLeg(float ratio) {
  // Stored first, because ChangeLayerWeight ends with the death test that reads it. Legs skip the
  // low-gravity test, whose mean leaves them out.
  wLeftLeg = ratio;
  ChangeLayerWeight(layerLeftLeg, ratio);
}

void AI::ChangeRightLeg(float ratio) {
  wRightLeg = ratio;
  ChangeLayerWeight(layerRightLeg, ratio);
}

void AI::ChangeLeftArm(float ratio) {
  wLeftArm = ratio;
  ChangeLayerWeight(layerLeftArm, ratio);
  // The death test has already run inside ChangeLayerWeight; if it killed the character,
  // needRagdoll is false and this returns at once.
  checkNeedLowGravity();
}

void AI::ChangeRightArm(float ratio) {
  wRightArm = ratio;
  ChangeLayerWeight(layerRightArm, ratio);
  checkNeedLowGravity();
}

void AI::ChangeHead(float ratio) {
  wHead = ratio;
  checkNeedLowGravity();
  checkNeedRadoll();
}

void AI::ChangeTopBody(float ratio) {
  wTopBody = ratio;
  checkNeedLowGravity();
  checkNeedRadoll();
}

void AI::ChangeBottomBody(float ratio) {
  wBottomBody = ratio;
  checkNeedLowGravity();
  checkNeedRadoll();
}

namespace {

const int kWalk = engine::Animator::Hash("walk");
const int kLowGravity = engine::Animator::Hash("LowGravity");

}  // namespace

void AI::ChangeLayerWeight(const std::string& name, float w) {
  if (engine::Animator* anim = animator.TryGet()) {
    const int layer = anim->LayerIndex(name);
    if (layer >= 0) anim->SetLayerWeight(layer, w);
  }
  // Runs even when the animator or the layer is missing, so a limb without an animation still
  // counts towards death.
  checkNeedRadoll();
}

void AI::SetWalk(bool walk) {
  walking = walk;
  if (engine::Animator* anim = animator.TryGet()) anim->SetBool(kWalk, walk);
}

void AI::checkNeedLowGravity() {
  if (!needRagdoll) return;
  // Both arms at 1 with the rest at 0 give 2 / 5 = 0.4.
  const float mean = (wLeftArm + wRightArm + wHead + wTopBody + wBottomBody) / 5.0f;
  if (mean < RequireCoreDef().targetDef.thresholdForAnimLowGravity) return;
  // Latched: a later drop in the mean returns above without clearing it.
  lowGravity = true;
  if (engine::Animator* anim = animator.TryGet()) anim->SetBool(kLowGravity, true);
}

void AI::checkNeedRadoll() {
  // Once the body is flying, part changes no longer decide death but which part carries it and
  // when it is released.
  if (fly && needFlyAway) {
    CheckNeedFlyAway();
    return;
  }
  if (!needRagdoll) return;
  const TargetDef& tuning = RequireCoreDef().targetDef;
  const float all =
      (wLeftLeg + wRightLeg + wLeftArm + wRightArm + wHead + wTopBody + wBottomBody) / 7.0f;
  // Legs can kill on their own: both at 0.8 with the rest at 0 average 0.8 here, but only about
  // 0.23 over all seven parts.
  const bool legs = tuning.thresholdLegActiveRagdoll &&
                    (wLeftLeg + wRightLeg) * 0.5f >= tuning.thresholdLegForRagdoll;
  if (!legs && all < tuning.thresholdAllForRagdoll) return;
  // Recorded before dying, because CheckNeedFlyAway compares later winners with it to notice a
  // change of carrier.
  hitTargetMax = GetMaxTarget();
  DieNow(hitTargetMax.TryGet());
}

HitTarget* AI::GetMaxTarget() const {
  // Starting from 0 with the strict comparison below leaves out parts at 0 or less and lets
  // topBody win ties.
  HitTarget* best = wTopBody > 0.0f ? topBody.TryGet() : nullptr;
  float bestWeight = wTopBody > 0.0f ? wTopBody : 0.0f;
  const std::pair<const engine::Ref<HitTarget>*, float> others[] = {
      {&bottomBody, wBottomBody}, {&head, wHead},         {&leftLeg, wLeftLeg},
      {&leftArm, wLeftArm},       {&rightArm, wRightArm}, {&rightLeg, wRightLeg}};
  for (const auto& [part, weight] : others) {
    if (weight > bestWeight) {
      best = part->TryGet();
      bestWeight = weight;
    }
  }
  return best;
}

void AI::DieNow(HitTarget* targetPart) {
  // Listeners run before the flags change, so on a first death they still see Dead() as false.
  OnDie.Invoke();
  ragdollScript->ActiveRagdoll(true);
  dead = true;
  // Clearing this ends the living tests. The flags below route part changes to CheckNeedFlyAway
  // and start the countdown in OnFrame.
  needRagdoll = false;
  needFlyAway = true;
  fly = true;
  disable = true;
  // With no part inflated (thresholds of 0 or below) nothing carries the body.
  if (targetPart) targetPart->makeMajorDir();
}

void AI::CheckNeedFlyAway() {
  if (!needFlyAway) return;
  HitTarget* most = GetMaxTarget();
  if (most != hitTargetMax.TryGet()) {
    if (HitTarget* previous = hitTargetMax.TryGet()) previous->makeMajorDir();
    hitTargetMax = most;
    if (most) most->makeMajorDir();
  }
  const float all =
      (wLeftLeg + wRightLeg + wLeftArm + wRightArm + wHead + wTopBody + wBottomBody) / 7.0f;
  // Enough overall inflation releases the body before the time or height limit does.
  if (all >= RequireCoreDef().targetDef.thresholdDisableAI) forceFlyAway();
}

void AI::forceFlyAway() {
  // Clearing both flags stops the countdown and the carrier checks, so a death is released once
  // and its carrier stays fixed.
  disable = false;
  needFlyAway = false;
  // Released, the body floats free: its joints need only hold it together.
  ragdollScript->SetJointSolverIterations(RequireCoreDef().targetDef.releasedJointSolverIterations);
  if (HitTarget* carrier = hitTargetMax.TryGet()) carrier->CanRandomDir();
}

void AI::OnFrame() {
  if (!disable) return;
  timeDisable -= GetClock().Delta();
  if (timeDisable <= 0.0f ||
      topBody->GetTransform().Position().y > RequireCoreDef().targetDef.maxYBeforeForceDisableAI)
    forceFlyAway();
}

void AI::OnStep() {
  const TargetDef& tuning = RequireCoreDef().targetDef;
  if (dead) {
    // Height is read from topBody, as walking no longer moves the character's own transform after
    // death.
    const engine::Vec3 body = topBody->GetTransform().Position();
    // Released, nothing waits on the body: it may go lower, though never where it is seen.
    const bool released =
        !disable && tuning.destroyReleasedWhenPosY > 0.0f && tuning.destroyOutOfSightAngle > 0.0f;
    // The lower limit wins: with 12 for released bodies and 30 otherwise, a released one goes
    // above 12. A released value of 50 would still give 30.
    const float band = released ? std::min(tuning.destroyReleasedWhenPosY, tuning.destroyWhenPosY)
                                : tuning.destroyWhenPosY;
    const bool above = body.y > band && !InSight(body, tuning);
    // The lower bound skips the sight test, so a body that falls below it is destroyed even in
    // view.
    if (above || body.y < -tuning.destroyWhenPosY) engine::Destroy(&Owner());
    return;
  }
  const engine::Transform* rig = target.TryGet();
  if (!rig) return;
  const engine::Vec3 d = rig->Position() - GetTransform().Position();
  const float distance = glm::length(d);
  // Standing exactly on the target gives a zero direction instead of a division by zero.
  const engine::Vec3 n = distance > 0.0f ? d / distance : engine::Vec3(0.0f);
  float speed = 0.0f;
  if (canMove && distance < tuning.maxTargetDistance) {
    SetWalk(true);
    speed = (lowGravity ? tuning.walkSpeedLowGravity : tuning.walkSpeed) * walkSpeedScale;
  } else {
    SetWalk(false);
  }
  // Speed 0 still turns the character towards its target. The height part is dropped without
  // renormalising: an offset of (0, 4, 3) leaves z at 0.6, so it walks at 60% of speed.
  MoveDir(engine::Vec3(n.x, 0.0f, n.z), speed);
}

void AI::MoveDir(engine::Vec3 dir, float speed) {
  engine::Transform& own = GetTransform();
  own.SetPosition(own.Position() + dir * speed * GetClock().Delta());
  const engine::Transform* rig = target.TryGet();
  if (!rig) return;
  // Measured after the move, so the facing matches the new position.
  const engine::Vec3 toward = rig->Position() - own.Position();
  // Facing along the horizontal part alone is the yaw that LookAt would keep.
  if (toward.x == 0.0f && toward.z == 0.0f) return;
  // With x first, yaw 0 faces +z and a target along +x gives 90 degrees.
  const float yaw = glm::degrees(std::atan2(toward.x, toward.z));
  own.SetEuler(engine::Vec3(0.0f, yaw, 0.0f));
}

// The registered names are separate from the members and sometimes differ, such as "isFly" for
// fly, so renaming a member leaves its key unchanged.
ENGINE_FIELDS(AI, CoreBehaviour) {
  constexpr auto runtime = engine::FieldFlags::Runtime;
  t.Field("animator", &AI::animator);
  t.Field("ragdollScript", &AI::ragdollScript);
  t.Field("leftLeg", &AI::leftLeg);
  t.Field("rightLeg", &AI::rightLeg);
  t.Field("leftArm", &AI::leftArm);
  t.Field("rightArm", &AI::rightArm);
  t.Field("head", &AI::head);
  t.Field("topBody", &AI::topBody);
  t.Field("bottomBody", &AI::bottomBody);
  t.Field("layerLeftLeg", &AI::layerLeftLeg);
  t.Field("layerRightLeg", &AI::layerRightLeg);
  t.Field("layerLeftArm", &AI::layerLeftArm);
  t.Field("layerRightArm", &AI::layerRightArm);
  t.Field("walkSpeedScale", &AI::walkSpeedScale);
  t.Field("wLeftLeg", &AI::wLeftLeg, runtime);
  t.Field("wRightLeg", &AI::wRightLeg, runtime);
  t.Field("wLeftArm", &AI::wLeftArm, runtime);
  t.Field("wRightArm", &AI::wRightArm, runtime);
  t.Field("wHead", &AI::wHead, runtime);
  t.Field("wTopBody", &AI::wTopBody, runtime);
  t.Field("wBottomBody", &AI::wBottomBody, runtime);
  t.Field("needRagdoll", &AI::needRagdoll, runtime);
  t.Field("needFlyAway", &AI::needFlyAway, runtime);
  t.Field("target", &AI::target, runtime);
  t.Field("section", &AI::section, runtime);
  t.Field("currentPlayer", &AI::currentPlayer, runtime);
  t.Field("lowGravity", &AI::lowGravity, runtime);
  t.Field("timeDisable", &AI::timeDisable, runtime);
  t.Field("isActive", &AI::active, runtime);
  t.Field("Dead", &AI::dead, runtime);
  t.Field("CanMove", &AI::canMove, runtime);
  t.Field("isFly", &AI::fly, runtime);
  t.Field("needDisable", &AI::disable, runtime);
  t.Field("hitTargetMax", &AI::hitTargetMax, runtime);
}
