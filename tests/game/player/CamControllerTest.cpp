/*
 * Checks that CamController takes the position and rotation of the transform handed to Setup,
 * first at the call itself and then by the end of each frame. A moving rig shows that the copy
 * comes after the rig's own update, and a destroyed rig shows that the camera keeps its last pose.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/player/CamController.h"

namespace {

// Moves and turns its object every frame, the way the rig hops and aims.
class Mover : public engine::Component {
 public:
  void OnFrame() override {
    ++frames;
    // The pose differs on each frame, so a camera one frame behind would be caught: height 0.25
    // and yaw 15 on the first, 0.5 and 30 on the second.
    GetTransform().SetPositionAndRotation(engine::Vec3(1.0f, 0.25f * frames, 2.0f),
                                          engine::EulerToQuat({-10.0f, 15.0f * frames, 0.0f}));
  }
  int frames = 0;
};

TEST(CamController, EndsEveryFrameOnTheFollowedTransform) {
  engine::Runtime runtime;
  // The rig is created after the camera, so its OnFrame runs after the camera's would.
  auto* cam = engine::SceneObject::Create("CamRig")->Add<CamController>();
  auto* rig = engine::SceneObject::Create("Rig");
  rig->Add<Mover>();
  rig->GetTransform().SetPosition({4.0f, 1.0f, -3.0f});

  cam->Setup(&rig->GetTransform());
  EXPECT_EQ(cam->GetTransform().Position(), engine::Vec3(4.0f, 1.0f, -3.0f));
  EXPECT_EQ(cam->GetTransform().Rotation(), engine::IdentityQuat());

  for (int i = 0; i < 3; ++i) {
    runtime.Frame();
    EXPECT_EQ(cam->GetTransform().Position(), rig->GetTransform().Position());
    EXPECT_EQ(cam->GetTransform().Rotation(), rig->GetTransform().Rotation());
  }
}

TEST(CamController, StaysPutWithoutATargetOrOnceItIsGone) {
  engine::Runtime runtime;
  auto* camObject = engine::SceneObject::Create("CamRig");
  camObject->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  auto* cam = camObject->Add<CamController>();
  runtime.Frame();
  EXPECT_EQ(camObject->GetTransform().Position(), engine::Vec3(0.0f, 5.0f, 0.0f));

  auto* rig = engine::SceneObject::Create("Rig");
  rig->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  cam->Setup(&rig->GetTransform());
  // The rig is gone before a frame has run, so the position checked below can only come from the
  // copy made inside Setup.
  engine::DestroyNow(rig);
  runtime.Frame();
  EXPECT_EQ(camObject->GetTransform().Position(), engine::Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
