#include "app/Autopilot.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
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

// Half the angle around the aim within which an enemy counts as in view, degrees.
constexpr float kViewHalfAngle = 75.0f;
// Beyond this an enemy is too far to be worth a shot, metres.
constexpr float kRange = 30.0f;

// `degrees` brought into [-180, 180).
float Wrap(float degrees) {
  return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

}  // namespace

Autopilot::Autopilot(engine::Runtime& runtime, CoreController& core)
    : runtime_(runtime),
      core_(core),
      finger_(runtime.System<engine::Input>().EmplaceSource<engine::ScriptedInputSource>()) {}

AI* Autopilot::PickTarget() const {
  const Player* rig = core_.CurrentPlayer();
  if (!rig) return nullptr;
  const engine::Transform& view = rig->GetTransform();
  const engine::Vec3 eye = view.Position();
  const engine::Vec3 forward = view.Forward();
  AI* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& ref : core_.CurrentSectionEnemies()) {
    AI* enemy = ref.TryGet();
    if (!enemy || enemy->Dead() || !enemy->isActive()) continue;
    const engine::Vec3 to = enemy->topBody->GetTransform().Position() - eye;
    const float distance = glm::length(to);
    if (distance > kRange || distance < 1e-3f) continue;
    const engine::Vec3 flatTo = glm::normalize(engine::Vec3(to.x, 0, to.z) + 1e-6f);
    const engine::Vec3 flatForward = glm::normalize(engine::Vec3(forward.x, 0, forward.z) + 1e-6f);
    if (glm::degrees(std::acos(glm::clamp(glm::dot(flatTo, flatForward), -1.0f, 1.0f))) >
        kViewHalfAngle)
      continue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = enemy;
    }
  }
  return best;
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
}

void Autopilot::Act() {
  // Only play itself takes touches; a drag begun before it would steer nothing.
  if (core_.GameStateMachine.CurrentState() != &core_.GS_STARTED || !core_.CurrentPlayer()) {
    Lift();
    return;
  }
  AI* enemy = PickTarget();
  if (!enemy) {
    Lift();
    return;
  }
  const Player& rig = *core_.CurrentPlayer();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  if (reanchor_) {
    reanchor_ = false;
    Lift();
    return;
  }
  // The turn from the aim at touch-down (or now, before a touch) onto the enemy.
  const engine::Vec2 aim = AimAt(enemy->topBody->GetTransform().Position());
  const float pixelsPerDegree = height / rig.inputsHandler->sensibility;
  if (!down_) {
    // Press on the side away from the turn, so the drag has the most room.
    rotationOnDown_ = rig.GetTransform().Euler();
    const float yawTurn = Wrap(aim.y - rotationOnDown_.y);
    const float pitchTurn = Wrap(aim.x - rotationOnDown_.x);
    downPos_ = engine::Vec2(yawTurn > 0.0f ? width * 0.1f : width * 0.9f,
                            pitchTurn > 0.0f ? height * 0.7f : height * 0.3f);
    finger_.Press(downPos_);
    down_ = true;
    ++presses_;
    // A move in the same frame would become part of the touch-down itself.
    return;
  }
  const engine::Vec2 drag(Wrap(aim.y - rotationOnDown_.y) * pixelsPerDegree,
                          -Wrap(aim.x - rotationOnDown_.x) * pixelsPerDegree);
  const engine::Vec2 wanted = downPos_ + drag;
  const engine::Vec2 to =
      glm::clamp(wanted, engine::Vec2(1.0f), engine::Vec2(width, height) - 1.0f);
  // Out of room: drag to the edge now, lift next frame and press again.
  reanchor_ = to != wanted;
  finger_.MoveTo(to);
}

}  // namespace app
