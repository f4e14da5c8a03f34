/*
 * Checks the camera geometry helpers and a component that places its object halfway between two
 * others. The frustum functions are tested first with plain numbers, then through a Camera whose
 * position and screen size supply the same values. Visibility tests use the camera's
 * view-projection matrix with points just inside and outside its limits. Expected values are
 * worked out by trigonometry, independently of the helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "toolkit/utils/CameraUtils.h"
#include "toolkit/utils/PlaceBetween.h"

namespace toolkit_tests {
namespace {

using engine::Vec3;
using Varn::LumoToolkit::CameraUtils;
using Varn::LumoToolkit::PlaceBetween;

TEST(CameraUtils, FrustumAtAKnownFieldOfViewAndDistance) {
  // A camera at z = -10, 2 m up, 60° field of view, 9:16 portrait screen.
  const float fov = 60.0f;
  const float aspect = 9.0f / 16.0f;
  // Half the 60° angle spans tan 30° × 10 m = 5.774 m above the axis, so the full height is 11.547
  // m. The factor 0.017453292 turns degrees into radians.
  const float height = 2.0f * 10.0f * std::tan(30.0f * 0.017453292f);
  EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(fov, -10.0f, 0.0f), 11.547f, 1e-3);
  EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(fov, 10.0f, 0.0f), height, 1e-4);  // behind too
  EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(fov, aspect, -10.0f, 0.0f), height * aspect, 1e-4);
  // The bounds lie around the camera's height of 2 m: 2 + 5.774 = 7.774 at the top and 2 - 5.774 =
  // -3.774 at the bottom.
  const CameraUtils::CamBounds bounds = CameraUtils::GetCamBounds(fov, 2.0f, -10.0f, 0.0f);
  EXPECT_NEAR(bounds.top, 2.0f + height / 2.0f, 1e-4);
  EXPECT_NEAR(bounds.bottom, 2.0f - height / 2.0f, 1e-4);

  for (const float width : {1.0f, 6.0f, 40.0f}) {
    // The inverse, checked by a round trip. A width of 6 needs a height of 6 / 0.5625 = 10.667 and
    // so a distance of 9.238, which puts the camera at z = 3 - 9.238 = -6.238.
    const float camZ = CameraUtils::GetCamZForFrustumWidthAtZ(fov, aspect, 3.0f, width);
    EXPECT_LT(camZ, 3.0f);
    EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(fov, aspect, camZ, 3.0f), width, 1e-3 * width);
  }
}

TEST(CameraUtils, ACameraAnswersWithItsPlaceAndTheScreen) {
  engine::Runtime runtime;
  engine::Screen::SetSize(1080, 1920);
  auto* cam = engine::SceneObject::Create("Camera")->Add<engine::Camera>();
  cam->fieldOfView = 60.0f;
  cam->GetTransform().SetPosition(Vec3(0, 2, -10));
  EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, 0.0f), 11.547f, 1e-3);
  EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(*cam, 0.0f), 11.547f * 1080 / 1920, 1e-3);
  EXPECT_NEAR(CameraUtils::GetCamBounds(*cam, 0.0f).top, 2.0f + 11.547f / 2, 1e-3);
  // The camera's own z plays no part in the answer, so it is moved there before the width is
  // measured again.
  const float camZ = CameraUtils::GetCamZForFrustumWidthAtZ(*cam, 0.0f, 8.0f);
  cam->GetTransform().SetPosition(Vec3(0, 2, camZ));
  EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(*cam, 0.0f), 8.0f, 1e-3);
}

TEST(CameraUtils, TellsWhatIsOnScreen) {
  // A 60° portrait view covers 18° either side of its axis.
  EXPECT_NEAR(CameraUtils::GetHorizontalFieldOfView(60.0f, 9.0f / 16.0f), 36.0f, 0.05f);
  EXPECT_NEAR(CameraUtils::GetHorizontalFieldOfView(60.0f, 1.0f), 60.0f, 1e-3f);

  engine::Runtime runtime;
  engine::Screen::SetSize(540, 960);
  auto* cam = engine::SceneObject::Create("Camera")->Add<engine::Camera>();
  cam->GetTransform().SetPosition(Vec3(0, 1.6f, 0));
  const engine::Mat4 view = cam->ViewProjection();
  // About 3.25 m. It assumes a vertical field of view of 60°, which this test leaves to the
  // camera's default.
  const float edge = 10.0f * std::tan(18.0f * 0.017453292f);  // the right edge at 10 m
  struct Case {
    Vec3 point;
    bool inView;
  };
  // The last three points lie on the camera's axis, so depth alone rules them out: behind, too
  // near and too far.
  const Case points[] = {
      {{0, 1.6f, 10}, true},   {{edge - 0.05f, 1.6f, 10}, true}, {{edge + 0.05f, 1.6f, 10}, false},
      {{0, 1.6f, -10}, false}, {{0, 1.6f, 0.05f}, false},        {{0, 1.6f, 400}, false}};
  for (const Case& c : points)
    EXPECT_EQ(CameraUtils::IsInViewport(view, c.point), c.inView)
        << c.point.x << " " << c.point.y << " " << c.point.z;

  // A 1 m box 10 m ahead is wholly on screen; moved until it straddles the edge, it is not.
  engine::Mat4 at = glm::translate(engine::Mat4(1.0f), Vec3(0, 1.6f, 10));
  EXPECT_TRUE(CameraUtils::IsBoxInViewport(view, at, Vec3(-0.5f), Vec3(0.5f)));
  at = glm::translate(engine::Mat4(1.0f), Vec3(edge, 1.6f, 10));
  EXPECT_FALSE(CameraUtils::IsBoxInViewport(view, at, Vec3(-0.5f), Vec3(0.5f)));
  // This point lies inside the straddling box and is on screen, so the box was refused although
  // part of it shows.
  EXPECT_TRUE(CameraUtils::IsInViewport(view, Vec3(edge - 0.45f, 1.6f, 10)));
}

TEST(PlaceBetween, PutsItsObjectAtTheMidpointOfTheEnds) {
  engine::Runtime runtime;
  auto* a = engine::SceneObject::Create("A");
  auto* b = engine::SceneObject::Create("B", engine::SceneObject::Create("Parent"));
  b->Parent()->GetTransform().SetPosition(Vec3(10, 0, 0));
  a->GetTransform().SetPosition(Vec3(-2, 4, 0));
  b->GetTransform().SetLocalPosition(Vec3(0, 0, 6));
  auto* holder = engine::SceneObject::Create("Holder", engine::SceneObject::Create("Moved"));
  holder->Parent()->GetTransform().SetPosition(Vec3(1, 1, 1));
  auto* between = holder->Add<PlaceBetween>();

  between->obj1 = &a->GetTransform();
  between->Place();
  EXPECT_EQ(holder->GetTransform().Position(), Vec3(1, 1, 1));  // one end missing
  between->obj2 = &b->GetTransform();
  between->Place();
  // The ends are at (-2, 4, 0) and, with the parent's offset, (10, 0, 6), so the midpoint is (4,
  // 2, 3). The holder's parent is moved too: writing the midpoint as a local position would land
  // at (5, 3, 4).
  EXPECT_EQ(holder->GetTransform().Position(), Vec3(4, 2, 3));
}

}  // namespace
}  // namespace toolkit_tests
