#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Screen.h"
#include "game/enemies/AI.h"
#include "game/enemies/HitTarget.h"
#include "game/flow/CoreController.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"

namespace app {
namespace {

// Firing this long at an enemy that does not swell means the beam does nothing to it (one
// whose section has not begun): let it be for a while.
constexpr double kNoSwellSeconds = 1.5;
constexpr double kLetBeSeconds = 5.0;
// A walking enemy draws the eye from the walking one aimed at once it is this much nearer; a
// little less near and the eye stays, so two side by side do not pull it to and fro.
constexpr float kNearerShare = 0.75f;

// `degrees` brought into [-180, 180).
float Wrap(float degrees) {
  return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

}  // namespace

Autopilot::Autopilot(engine::Runtime& runtime, CoreController& core, const AutopilotSkill& skill,
                     std::uint64_t seed)
    : runtime_(runtime),
      core_(core),
      finger_(runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>()),
      view_(runtime),
      skill_(skill),
      random_(seed) {}

bool Autopilot::IsLetBe(const AutopilotView::Sighting& sighting, double now) const {
  for (const LetBe& entry : letBe_)
    if (entry.id == sighting.id && entry.until > now) return !sighting.walking;
  return false;
}

const AutopilotView::Sighting* Autopilot::Choose(double now) {
  const AutopilotView::Sighting* best = nullptr;
  for (const AutopilotView::Sighting& s : view_.Seen()) {
    if (IsLetBe(s, now)) continue;
    // Nearest first, but one walking at the rig before one standing still.
    if (!best || (s.walking && !best->walking)) best = &s;
  }
  return best;
}

float Autopilot::Swelling(const AutopilotView::Sighting& target) const {
  const AI& enemy = *target.enemy;
  float sum = 0.0f;
  for (const engine::Ref<HitTarget>* part :
       {&enemy.topBody, &enemy.head, &enemy.bottomBody, &enemy.leftArm, &enemy.rightArm,
        &enemy.leftLeg, &enemy.rightLeg})
    if (const HitTarget* p = part->TryGet()) sum += p->Size();
  return sum;
}

void Autopilot::Stray() {
  // Anywhere within the error's disc, evenly.
  const float angle = 6.2831853f * random_.NextUnitClosed();
  const float radius = skill_.aimError * std::sqrt(random_.NextUnitClosed());
  error_ = engine::Vec2(std::sin(angle), std::cos(angle)) * radius;
}

engine::Vec2 Autopilot::AimAt(engine::Vec3 point) const {
  const Player& rig = *core_.CurrentPlayer();
  const engine::Transform* muzzle =
      rig.weapons.empty() ? nullptr : rig.weapons[0]->shootOrigin.TryGet();
  const engine::Vec3 from = muzzle ? muzzle->Position() : rig.GetTransform().Position();
  const engine::Vec3 d = point - from;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Positive pitch looks down.
  const float pitch = -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
  return {pitch, yaw};
}

void Autopilot::Lift() {
  if (down_) finger_.Release();
  down_ = false;
  reanchor_ = false;
  firingSince_ = -1.0;
}

void Autopilot::Drag(engine::Vec2 aim, float seconds) {
  const Player& rig = *core_.CurrentPlayer();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  const float pixelsPerDegree = height / rig.inputsHandler->sensibility;
  if (reanchor_) {
    Lift();
    return;
  }
  if (!down_) {
    // Press on the side away from the turn, so the drag has the most room.
    rotationOnDown_ = rig.GetTransform().Euler();
    const float yawTurn = Wrap(aim.y - rotationOnDown_.y);
    const float pitchTurn = Wrap(aim.x - rotationOnDown_.x);
    downPos_ = engine::Vec2(yawTurn > 0.0f ? width * 0.25f : width * 0.75f,
                            pitchTurn > 0.0f ? height * 0.6f : height * 0.4f);
    fingerAt_ = downPos_;
    finger_.Press(downPos_);
    down_ = true;
    ++presses_;
    return;
  }
  const engine::Vec2 wanted =
      downPos_ + engine::Vec2(Wrap(aim.y - rotationOnDown_.y), -Wrap(aim.x - rotationOnDown_.x)) *
                     pixelsPerDegree;
  const engine::Vec2 reachable =
      glm::clamp(wanted, engine::Vec2(1.0f), engine::Vec2(width, height) - 1.0f);
  // No faster than a hand.
  const float most = skill_.dragSpeed * height * seconds;
  const engine::Vec2 toGo = reachable - fingerAt_;
  const float length = glm::length(toGo);
  fingerAt_ = length > most ? fingerAt_ + toGo * (most / length) : reachable;
  // Out of room: lift at the edge and press again on the other side.
  reanchor_ = fingerAt_ == reachable && reachable != wanted;
  finger_.MoveTo(fingerAt_);
}

void Autopilot::Act() {
  // Only play itself takes touches; a drag begun before it would steer nothing.
  if (core_.GameStateMachine.CurrentState() != &core_.GS_STARTED || !core_.CurrentPlayer()) {
    Lift();
    targetId_ = 0;
    return;
  }
  const engine::Clock& clock = runtime_.GetClock();
  const double now = clock.FrameNow();
  const float seconds =
      static_cast<float>(clock.Delta() > 0.0 ? clock.Delta() : runtime_.Options().fixedFrameDelta);
  view_.Look();

  const AutopilotView::Sighting* target = targetId_ ? view_.Find(targetId_) : nullptr;
  const AutopilotView::Sighting* better = Choose(now);
  // A walking enemy that comes into view draws the eye from one standing still, and one walking
  // in clearly nearer than the walking one aimed at draws it too: the nearer threat first.
  if (target && better && better->walking &&
      (!target->walking || better->distance < kNearerShare * target->distance))
    target = nullptr;
  if (!target) {
    target = better;
    if (!target) {
      Lift();
      targetId_ = 0;
      return;
    }
    targetId_ = target->id;
    chosenAt_ = now;
    firingSince_ = -1.0;
    Stray();
    strayAt_ = now + skill_.steadiness;
  }
  // Still taking it in: the finger does what it did.
  if (now - chosenAt_ < skill_.reaction) return;

  if (now >= strayAt_) {
    Stray();
    strayAt_ = now + skill_.steadiness;
  }
  const engine::Vec2 aim = AimAt(target->point) + error_;
  // Once the aim is on it, the beam should make it swell; if it does not, a standing one is let
  // be (its section has not begun). One walking at the rig never is: something only screens it.
  const engine::Vec3 facing = core_.CurrentPlayer()->GetTransform().Euler();
  const bool onTarget = down_ && std::abs(Wrap(aim.x - facing.x)) < skill_.aimError + 2.0f &&
                        std::abs(Wrap(aim.y - facing.y)) < skill_.aimError + 2.0f;
  if (!onTarget) {
    firingSince_ = -1.0;
  } else if (firingSince_ < 0.0) {
    firingSince_ = now;
    swellingAtFire_ = Swelling(*target);
  } else if (now - firingSince_ > kNoSwellSeconds) {
    if (!target->walking && Swelling(*target) <= swellingAtFire_) {
      // The entry that ends first makes room.
      auto first =
          std::min_element(letBe_.begin(), letBe_.end(),
                           [](const LetBe& a, const LetBe& b) { return a.until < b.until; });
      *first = {targetId_, now + kLetBeSeconds};
      targetId_ = 0;
      firingSince_ = -1.0;
      return;
    }
    firingSince_ = now;
    swellingAtFire_ = Swelling(*target);
  }
  Drag(aim, seconds);
}

}  // namespace app
