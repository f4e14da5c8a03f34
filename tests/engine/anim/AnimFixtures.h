#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace anim_test {

/// A component with the kinds of field clips drive through field tables, like a UI group's
/// alpha or a visual's colour, and methods events call.
class Gauge : public engine::Component {
  ENGINE_TYPE(Gauge)
 public:
  float level = 0.0f;
  bool lit = false;
  engine::Colour tint{1.0f};
  int count = 0;  // not animatable: ints are not driven
  std::vector<std::string> calls;

  void Ping() { calls.push_back("Ping"); }
  void Note(int value) { calls.push_back("Note " + std::to_string(value)); }
  void Hide() {
    calls.push_back("Hide");
    Owner().SetActive(false);
  }
};

/// A controller compiled from `text`; the test fails on any problem.
std::unique_ptr<engine::AnimatorController> Controller(const std::string& text);

/// A constant curve as controller JSON.
std::string Constant(float value);
/// A curve through (t0, v0) and (t1, v1) with flat ends, as controller JSON.
std::string Ramp(float t0, float v0, float t1, float v1);

/// A rig "Rig" with children "Arm" (with "Hand" below) and "Leg", an animator on the rig
/// playing `controller`, and a Gauge on the rig.
struct Rig {
  engine::Runtime runtime{engine::RuntimeOptions{0.125}};
  std::unique_ptr<engine::AnimatorController> controller;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* arm = nullptr;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* leg = nullptr;
  Gauge* gauge = nullptr;
  engine::Animator* animator = nullptr;

  explicit Rig(const std::string& text);
  float X(engine::SceneObject* object) const;
};

}  // namespace anim_test
