/*
 * Builds small animated scenes for the animator tests out of JSON text. Constant and Ramp write
 * curves to paste into a controller's text, which Rig compiles and plays on a fixed tree of
 * objects. The field table at the end gives Gauge's fields and methods the names that clips and
 * events refer to.
 */
#include "tests/engine/anim/AnimFixtures.h"

#include "engine/assets/TypeRegistry.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"

namespace anim_test {

std::unique_ptr<engine::AnimatorController> Controller(const std::string& text) {
  std::vector<engine::Problem> problems;
  auto controller = engine::AnimatorController::FromText(text, problems, "test.animator.json");
  EXPECT_EQ(engine::FormatProblems(problems), "");
  return controller;
}

std::string Constant(float value) {
  return fmt::format(R"({{"keys": [{{"time": 0, "value": {}}}]}})", value);
}

std::string Ramp(float t0, float v0, float t1, float v1) {
  // Both tangents take the slope of the line between the keys, so the curve is straight: Ramp(0,
  // 0, 0.5, 1) has slope 2 and passes 0.5 at 0.25 s. t0 and t1 must differ, or this divides by
  // zero.
  const float slope = (v1 - v0) / (t1 - t0);
  return fmt::format(R"({{"keys": [{{"time": {}, "value": {}, "outTangent": {}}}, )"
                     R"({{"time": {}, "value": {}, "inTangent": {}}}]}})",
                     t0, v0, slope, t1, v1, slope);
}

Rig::Rig(const std::string& text) : controller(Controller(text)) {
  root = engine::SceneObject::Create("Rig");
  arm = engine::SceneObject::Create("Arm", root);
  hand = engine::SceneObject::Create("Hand", arm);
  leg = engine::SceneObject::Create("Leg", root);
  gauge = root->Add<Gauge>();
  animator = root->Add<engine::Animator>();
  animator->SetController(controller.get());
}

float Rig::X(engine::SceneObject* object) const {
  return object->GetTransform().LocalPosition().x;
}

}  // namespace anim_test

ENGINE_FIELDS(anim_test::Gauge, engine::Component) {
  using anim_test::Gauge;
  t.Field("level", &Gauge::level);
  t.Field("lit", &Gauge::lit);
  t.Field("tint", &Gauge::tint);
  t.Field("count", &Gauge::count);
  t.Method("Ping", &Gauge::Ping);
  t.Method("Note", &Gauge::Note);
  t.Method("Hide", &Gauge::Hide);
}
