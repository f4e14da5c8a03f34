/*
 * Turns hits into growth and growth into flight. OnHit enlarges the part, refreshes the ratio, and
 * passes it to the colliders and the onHit listeners; a full part instead sends the hit outward
 * through the list built by CreateTreeHit. makeMajorDir ties the part to its BalloonDir, which
 * then calls PushAlongDrift every step and SizeDown on the frames that deflate. OnCreate must run
 * before the first hit, since it records the rest size and builds the hit list.
 */
#include "game/enemies/HitTarget.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/AI.h"
#include "game/enemies/BalloonDir.h"
#include "game/enemies/ScaleCollider.h"
#include "game/flow/CoreDef.h"

using Varn::LumoToolkit::Vibration::VibrationManager;

// minScale, maxScale and minScaleDown are all compared with this value, so they share its unit:
// blend weight with a visual, scale without one.
float HitTarget::Size() const {
  if (const engine::SkinnedMesh* mesh = visual.TryGet()) return mesh->ShapeWeight(0);
  return GetTransform().LocalScale().x;
}

void HitTarget::SetSize(float size) {
  if (engine::SkinnedMesh* mesh = visual.TryGet())
    mesh->SetShapeWeight(0, size);
  else
    GetTransform().SetLocalScale(engine::Vec3(size));
}

// With minScale 1 and maxScale 10, a size of 5.5 gives 4.5 / 9 = 0.5. Equal bounds would divide by
// zero and give 0 instead. The clamp matters after deflation, which may take the size below
// minScale.
float HitTarget::RatioOf(float size) const {
  const float full = static_cast<float>(maxScale);
  if (full == minScale) return 0.0f;
  return std::clamp(engine::InverseLerp(minScale, full, size), 0.0f, 1.0f);
}

// A linked part stops at once, as its hits go elsewhere. For the others the size at this moment
// becomes ratio 0, so it has to be read before anything inflates the part.
void HitTarget::OnCreate() {
  if (link) return;
  dead = false;
  minScale = Size();
  ratio = 0.0f;
  body = Owner().Get<engine::RigidBody>();
  CreateTreeHit();
  // A copy of a part that carried its drift goes on carrying the copy's.
  if (isDirMajor)
    if (BalloonDir* drift = balloonDir.TryGet()) drift->AddMajor(*this);
}

// hitList and weightHitList run in parallel: entry i of one belongs to entry i of the other. The
// part itself comes first with weight 0.
void HitTarget::CreateTreeHit() {
  maxWeight = 0;
  hitList.clear();
  weightHitList.clear();
  hitList.emplace_back(this);
  weightHitList.push_back(0);
  RecursiveTree(this, 1);
}

// Walks depth first, so a weight is the length of the path that reaches a part first, and the
// order of adjacentHitTarget matters. A chain A, B, C started at A gets weights 0, 1, 2 and
// maxWeight 2.
void HitTarget::RecursiveTree(HitTarget* hitTarget, int weight) {
  for (const auto& ref : hitTarget->adjacentHitTarget) {
    HitTarget* adjacent = ref.TryGet();
    // Skipping listed parts also ends the recursion: two parts that name each other would
    // otherwise call back and forth forever.
    if (!adjacent || std::find(hitList.begin(), hitList.end(), ref) != hitList.end()) continue;
    hitList.emplace_back(adjacent);
    weightHitList.push_back(weight);
    maxWeight = std::max(maxWeight, weight);
    RecursiveTree(adjacent, weight + 1);
  }
}

bool HitTarget::weightToFrowUp(int id) const {
  for (std::size_t i = 0; i < hitList.size(); ++i)
    if (weightHitList[i] == id && hitList[i] && !hitList[i]->dead) return true;
  return false;
}

void HitTarget::OnHit(int damages, bool recursive) {
  // Shots at a character whose section is not being played do nothing to it.
  const AI* owner = ai.TryGet();
  if (owner && HasVisual() && !owner->isActive()) return;
  // Passes recursive as false, so a full target can still hand the hit on to its own neighbours.
  // Links must not form a loop, or this call would never return.
  if (HitTarget* forward = link.TryGet()) {
    forward->OnHit(damages, false);
    return;
  }
  // Looks for the lowest weight that still has a living part and hits every living part there.
  // With weights 0, 1, 1, 2, this part and one neighbour full, id stops at 1 and only the other
  // neighbour grows. When the whole list is full, the hit has no effect.
  if (dead && !recursive) {
    if (maxWeight < 0) return;
    int id = 0;
    while (id <= maxWeight && !weightToFrowUp(id)) ++id;
    if (id > maxWeight) return;
    for (std::size_t i = 0; i < hitList.size(); ++i) {
      HitTarget* part = hitList[i].TryGet();
      // Passing true keeps the receiving part from starting a search of its own.
      if (part && !part->dead && weightHitList[i] == id) part->OnHit(damages, true);
    }
    return;
  }
  const TargetDef& tuning = RequireCoreDef().targetDef;
  const float speed = isObject ? tuning.speedScaleUpCube : tuning.speedScaleUp * ratioSpeedSizeUp;
  const float full = static_cast<float>(maxScale);
  // Growth is speed times the frame time, whatever damages says: speed 20 over 0.05 s adds 1. The
  // bounds are ordered with min and max because std::clamp requires the lower one first, and
  // maxScale may be below the rest size.
  const float size = std::clamp(Size() + speed * GetClock().Delta(), std::min(minScale, full),
                                std::max(minScale, full));
  SetSize(size);
  ratio = RatioOf(size);
  // Uses the ratio just computed. The active test lets an object take off once; without it each
  // further hit would restart the drift in a new direction.
  if (isObject && ratio >= tuning.thresholdFlyCube && !balloonDir->active()) makeMajorDir();
  if (ScaleCollider* colliders = scaleCollider.TryGet()) colliders->ScaleColliders(ratio);
  onHit.Invoke(ratio);
  if (vibrationOnHit) VibrationManager::Vibrate(VibrationType::SMALL);
  // The clamp above lets size reach full exactly. Once dead is set, direct hits take the
  // handing-on branch instead of growing this part.
  if (size >= full) {
    onDie.Invoke();
    dead = true;
    if (tuning.ifOnePieceIsFullActiveRagdoll)
      if (AI* chara = ai.TryGet()) chara->DieNow(this);
    if (vibrationOnDeath) VibrationManager::Vibrate(deathVibrationType);
  }
}

void HitTarget::RecursiveHit(int damage, HitTarget* origin) {
  if (origin != this) OnHit(damage, false);
}

// Leaves dead untouched, so a part that was full goes on handing hits to its neighbours while it
// shrinks. Setting sizeDown makes PushAlongDrift use refRatio from then on.
void HitTarget::SizeDown() {
  sizeDown = true;
  const TargetDef& tuning = RequireCoreDef().targetDef;
  const float speed = isObject ? tuning.speedScaleDownCube : tuning.speedScaleDown;
  const float floor = static_cast<float>(minScaleDown);
  const float full = static_cast<float>(maxScale);
  const float size =
      std::clamp(Size() - speed * GetClock().Delta(), std::min(floor, full), std::max(floor, full));
  SetSize(size);
  ratio = RatioOf(size);
  if (ScaleCollider* colliders = scaleCollider.TryGet()) colliders->ScaleColliders(ratio);
}

// refRatio freezes the push strength for deflation: a character part made major at ratio 0.6 is
// still driven at 0.6 while it shrinks, an object at 1. A linked part starts the drift without
// joining it, because PushAlongDrift would ignore it. balloonDir must be set.
void HitTarget::makeMajorDir() {
  refRatio = isObject ? 1.0f : ratio;
  isDirMajor = true;
  balloonDir->Active(isObject);
  if (!link) balloonDir->AddMajor(*this);
}

void HitTarget::CanRandomDir() {
  balloonDir->CanRandomDir();
}

// Sets the velocity outright instead of adding to it, so each step replaces what the body had.
// Direction (0, 2, 0), f 0.5 and force 3 give (0, 3, 0).
void HitTarget::PushAlongDrift() {
  if (link || !isDirMajor) return;
  const BalloonDir* drift = balloonDir.TryGet();
  engine::RigidBody* rigid = body.TryGet();
  if (!drift || !drift->active() || !rigid) return;
  const float f = sizeDown ? refRatio : ratio;
  const TargetDef& tuning = RequireCoreDef().targetDef;
  if (isObject) {
    const engine::Vec3 velocity = drift->dirFly() * f * tuning.addForceCube;
    rigid->SetVelocity(velocity);
    rigid->SetSpin(velocity);
  } else {
    const float force = drift->isGoingUp() ? tuning.addForceUpLow : tuning.addForceUp;
    rigid->SetVelocity(drift->dirFly() * f * force);
  }
}

ENGINE_FIELDS(HitTarget, CoreBehaviour) {
  constexpr auto runtime = engine::FieldFlags::Runtime;
  t.Field("ratioSpeedSizeUp", &HitTarget::ratioSpeedSizeUp);
  t.Field("isObject", &HitTarget::isObject);
  t.Field("scaleCollider", &HitTarget::scaleCollider);
  t.Field("link", &HitTarget::link);
  t.Field("maxScale", &HitTarget::maxScale);
  t.Field("minScaleDown", &HitTarget::minScaleDown);
  t.Field("visual", &HitTarget::visual);
  t.Field("balloonDir", &HitTarget::balloonDir);
  t.Field("vibrationOnHit", &HitTarget::vibrationOnHit);
  t.Field("vibrationOnDeath", &HitTarget::vibrationOnDeath);
  t.Field("deathVibrationType", &HitTarget::deathVibrationType);
  t.Field("adjacentHitTarget", &HitTarget::adjacentHitTarget);
  // Runtime values such as this one, body, minScale and ratio are set afresh by OnCreate on a part
  // without a link.
  t.Field("Dead", &HitTarget::dead, runtime);
  t.Field("body", &HitTarget::body, runtime);
  t.Field("minScale", &HitTarget::minScale, runtime);
  t.Field("ratio", &HitTarget::ratio, runtime);
  t.Field("ai", &HitTarget::ai);
  t.Field("isDirMajor", &HitTarget::isDirMajor, runtime);
  t.Field("weightHitList", &HitTarget::weightHitList, runtime);
  t.Field("maxWeight", &HitTarget::maxWeight, runtime);
  t.Field("sizeDown", &HitTarget::sizeDown, runtime);
  t.Field("refRatio", &HitTarget::refRatio, runtime);
}
