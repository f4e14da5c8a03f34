#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace {

using engine::Camera;
using engine::Vec3;

struct CameraFixture : ::testing::Test {
  engine::Runtime runtime;
  Camera* camera = nullptr;

  void SetUp() override {
    engine::Screen::SetSize(540, 960);
    auto* object = engine::SceneObject::Create("Camera");
    object->GetTransform().SetPosition(Vec3(0, 2, 0));
    camera = object->Add<Camera>();
  }
};

TEST_F(CameraFixture, ProjectsPointsAroundTheViewCentre) {
  const Vec3 ahead = camera->WorldToViewport(Vec3(0, 2, 10));
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);

  // +x is right, y up: right of and above the axis land right of and above the centre.
  const Vec3 rightUp = camera->WorldToViewport(Vec3(1, 3, 10));
  EXPECT_GT(rightUp.x, 0.5f);
  EXPECT_GT(rightUp.y, 0.5f);

  // The top edge of a 60° view at 10 m is tan(30°) · 10 above the axis.
  const float edge = std::tan(glm::radians(30.0f)) * 10.0f;
  EXPECT_NEAR(camera->WorldToViewport(Vec3(0, 2 + edge, 10)).y, 1.0f, 1e-4f);
  const float aspect = 540.0f / 960.0f;
  EXPECT_NEAR(camera->WorldToViewport(Vec3(edge * aspect, 2, 10)).x, 1.0f, 1e-4f);

  EXPECT_LT(camera->WorldToViewport(Vec3(0, 2, -5)).z, 0.0f);
  const Vec3 screen = camera->WorldToScreen(Vec3(0, 2 + edge, 10));
  EXPECT_NEAR(screen.x, 270.0f, 1e-2f);
  EXPECT_NEAR(screen.y, 960.0f, 1e-2f);
}

TEST_F(CameraFixture, FollowsItsObjectsTurnAndTheScreensAspect) {
  camera->GetTransform().SetEuler(Vec3(0, 90, 0));  // yaw right: looking down +x
  const Vec3 ahead = camera->WorldToViewport(Vec3(10, 2, 0));
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_GT(camera->WorldToViewport(Vec3(10, 2, -1)).x, 0.5f);  // -z is now to the right

  // A zero-sized screen (a minimised window) keeps every projection finite.
  engine::Screen::SetSize(0, 0);
  const Vec3 p = camera->WorldToScreen(Vec3(10, 3, 1));
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // And so does a point on the camera itself, or nonsense clip settings.
  camera->nearClip = -1.0f;
  camera->farClip = 0.0f;
  camera->fieldOfView = 0.0f;
  const Vec3 at = camera->WorldToViewport(Vec3(0, 2, 0));
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

TEST_F(CameraFixture, ScreenPointToRayInvertsWorldToScreen) {
  camera->GetTransform().SetEuler(Vec3(20, 30, 0));
  const Vec3 target(3, 0.5f, 12);
  const Vec3 screen = camera->WorldToScreen(target);
  Vec3 origin, direction;
  camera->ScreenPointToRay(glm::vec2(screen), origin, direction);
  const Vec3 toTarget = glm::normalize(target - origin);
  EXPECT_GT(glm::dot(toTarget, direction), 0.99999f);
}

// The horizontal half-angle the view covers at the screen's aspect, degrees.
float HalfWidthDegrees(const Camera& camera) {
  const Vec3 edge = camera.GetTransform().Position() + Vec3(0, 0, 10);
  // The x of the viewport's right edge at 10 m, found from the projection of a point on it.
  const float atOne = camera.WorldToViewport(edge + Vec3(1, 0, 0)).x - 0.5f;
  return glm::degrees(std::atan(0.5f / (atOne * 10.0f)));
}

TEST_F(CameraFixture, AMinimumHorizontalViewWidensTheVerticalOneOnTallScreensOnly) {
  camera->minHorizontalFieldOfView = 40.0f;
  struct Case {
    int width, height;
    float vertical;   // degrees drawn
    float halfWidth;  // degrees either side of the axis
  };
  // 3:4 is wide enough at 60°; 9:16 and 9:21 widen until they cover 20° either side.
  const Case cases[] = {{600, 800, 60.0f, 23.41f},
                        {540, 960, 65.81f, 20.0f},
                        {540, 1260, 80.68f, 20.0f},
                        {960, 540, 60.0f, 45.75f}};
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(camera->FieldOfView(), c.vertical, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(HalfWidthDegrees(*camera), c.halfWidth, 0.01f) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(camera->FieldOfView(static_cast<float>(c.width) / c.height),
                    camera->FieldOfView());
  }
  camera->minHorizontalFieldOfView = 0.0f;  // off: the authored vertical view at any aspect
  EXPECT_FLOAT_EQ(camera->FieldOfView(0.25f), 60.0f);
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraOfTheCurrentRuntime) {
  EXPECT_EQ(Camera::Main(), camera);
  auto* second = engine::SceneObject::Create("Second")->Add<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  engine::DestroyNow(&second->Owner());
  EXPECT_EQ(Camera::Main(), nullptr);

  camera->SetEnabled(true);
  {
    engine::Runtime other;  // current while it lives; its scene has no camera
    EXPECT_EQ(Camera::Main(), nullptr);
  }
  EXPECT_EQ(Camera::Main(), camera);
}

}  // namespace
