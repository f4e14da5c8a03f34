#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using engine::Vec3;

// What the alignment helpers do: a world point through the main camera to the screen, then
// into a rect's space, lands the UI element over it.
TEST(WorldToScreen, PutsAWorldPointUnderTheRectThatCoversItsScreenPoint) {
  uitest::UiWorld world(540, 960);  // canvas scale 0.5
  auto* cameraObject = engine::SceneObject::Create("Camera");
  auto* camera = cameraObject->Add<engine::Camera>();
  camera->fieldOfView = 90;
  cameraObject->GetTransform().SetPosition(Vec3(0, 2, -10));
  ASSERT_EQ(engine::Camera::Main(), camera);

  const Vec3 ahead = engine::Camera::Main()->WorldToScreen(Vec3(0, 2, 0));
  EXPECT_TRUE(uitest::Near(Vec2(ahead), Vec2(270, 480)));
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  // Half the view's height up at 10 m with a 90 degree view: the top edge.
  const Vec3 up = camera->WorldToScreen(Vec3(0, 12, 0));
  EXPECT_NEAR(up.y, 960, 1e-2f);
  EXPECT_LT(camera->WorldToScreen(Vec3(0, 2, -20)).z, 0);  // behind the camera

  engine::ui::Rect* marker =
      world.AddRect("marker", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(40));
  Vec2 local;
  ASSERT_TRUE(engine::ui::Canvas::ScreenToLocalPoint(world.canvas->GetRect(), Vec2(up), local));
  EXPECT_TRUE(uitest::Near(local, Vec2(0, 960)));  // canvas units from the canvas centre
  marker->SetOffset(local);
  EXPECT_TRUE(uitest::Near(marker->WorldRect().Center(), Vec2(up), 1e-2f));
}
