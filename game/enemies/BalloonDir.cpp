/*
 * Holds one shared flight direction for a body and applies it through the parts that joined as
 * majors. HitTarget::makeMajorDir calls Active to pick the ranges and first direction, then
 * AddMajor so that OnStep can call the part's PushAlongDrift. OnFrame handles the slower work:
 * counting down to a new random direction and deflating the listed parts. Neither does anything
 * until Active has run.
 */
#include "game/enemies/BalloonDir.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Clock.h"
#include "engine/math/Random.h"
#include "game/enemies/HitTarget.h"
#include "game/flow/CoreDef.h"

namespace {

// The result keeps the minimum in x and the maximum in y; z is padding that RandomVector does not
// read.
engine::Vec3 Range(engine::Vec2 minMax) {
  return engine::Vec3(minMax.x, minMax.y, 0.0f);
}

}  // namespace

void BalloonDir::Active(bool isOj) {
  active_ = true;
  isGoingUp_ = true;
  isObject = isOj;
  const TargetDef& tuning = RequireCoreDef().targetDef;
  if (isOj) {
    minMaxXForDir = Range(tuning.minMaxXForDirCube);
    minMaxYForDir = Range(tuning.minMaxYForDirCube);
    minMaxZForDir = Range(tuning.minMaxZForDirCube);
    // Must follow the three assignments above, because RandomVector draws from those ranges.
    dirFly_ = RandomVector();
  } else {
    // A character starts in a fixed direction; its ranges are only stored here, for SetRdmDir to
    // use once CanRandomDir has been called.
    dirFly_ = tuning.forceDirWhenLowUp;
    minMaxXForDir = Range(tuning.minMaxXForDir);
    minMaxYForDir = Range(tuning.minMaxYForDir);
    minMaxZForDir = Range(tuning.minMaxZForDir);
  }
}

void BalloonDir::CanRandomDir() {
  canRdmDir = true;
  isGoingUp_ = false;
}

engine::Vec3 BalloonDir::RandomVector() const {
  const float x = engine::Random::Range(minMaxXForDir.x, minMaxXForDir.y);
  const float y = engine::Random::Range(minMaxYForDir.x, minMaxYForDir.y);
  const float z = engine::Random::Range(minMaxZForDir.x, minMaxZForDir.y);
  return engine::Vec3(x, y, z);
}

void BalloonDir::SetRdmDir() {
  const TargetDef& tuning = RequireCoreDef().targetDef;
  timeRdmDir = engine::Random::Range(tuning.minTimeChangeDir, tuning.maxTimeChangeDir);
  dirFly_ = RandomVector();
}

// The search keeps a part from being pushed twice a step when makeMajorDir runs again on it.
void BalloonDir::AddMajor(HitTarget& part) {
  for (const auto& major : majors_)
    if (major.TryGet() == &part) return;
  majors_.emplace_back(&part);
}

void BalloonDir::OnCreate() {
  // The drift moves over from part to part as they inflate, and each part joins once: room for
  // every part now keeps the steps that follow from allocating.
  majors_.reserve(std::max<std::size_t>(2, hitTarget.size()));
}

void BalloonDir::OnStep() {
  if (!active_) return;
  for (const auto& major : majors_) {
    HitTarget* part = major.TryGet();
    if (part && part->ActiveAndEnabled()) part->PushAlongDrift();
  }
}

void BalloonDir::OnFrame() {
  if (!active_) return;
  if (canRdmDir) {
    timeRdmDir -= GetClock().Delta();
    // An object runs the countdown too but never redraws, so it keeps the direction drawn in
    // Active.
    if (timeRdmDir <= 0.0f && !isObject) SetRdmDir();
  }
  if (RequireCoreDef().targetDef.SizeDown)
    for (const auto& part : hitTarget)
      if (HitTarget* target = part.TryGet()) target->SizeDown();
}

// majors_ has no entry here; HitTarget::OnCreate joins a part again when its isDirMajor is already
// set.
ENGINE_FIELDS(BalloonDir, CoreBehaviour) {
  constexpr auto runtime = engine::FieldFlags::Runtime;
  t.Field("hitTarget", &BalloonDir::hitTarget);
  t.Field("dirFly", &BalloonDir::dirFly_, runtime);
  t.Field("active", &BalloonDir::active_, runtime);
  t.Field("isGoingUp", &BalloonDir::isGoingUp_, runtime);
  t.Field("timeRdmDir", &BalloonDir::timeRdmDir, runtime);
  t.Field("isObject", &BalloonDir::isObject, runtime);
  t.Field("canRdmDir", &BalloonDir::canRdmDir, runtime);
  t.Field("minMaxXForDir", &BalloonDir::minMaxXForDir, runtime);
  t.Field("minMaxYForDir", &BalloonDir::minMaxYForDir, runtime);
  t.Field("minMaxZForDir", &BalloonDir::minMaxZForDir, runtime);
}
