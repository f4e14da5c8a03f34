#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/device/RenderFixture.h"

namespace {

using engine::PrimitiveKind;
using engine::Vec3;
using render_test::RenderFixture;

TEST_F(RenderFixture, ACasterOutsideTheViewStillShadowsWhatIsSeenAndOnlyTheUnseenAreLeftOut) {
  // Looking down at the ground; the box hangs above the top of the view, the sun straight
  // down, so only its shadow is in the picture.
  auto& camera = AddCamera(Vec3(0, 3, -4), Vec3(0, 0, 0));
  AddLight(Vec3(90, 0, 0));
  auto& ground = AddView(PrimitiveKind::PLANE, Vec3(0), Vec3(30, 1, 30));
  ground.castShadows = false;
  AddView(PrimitiveKind::BOX, Vec3(0, 6, 0), Vec3(1.2f));
  // Behind the eye and casting nothing into the view.
  AddView(PrimitiveKind::BOX, Vec3(0, 3, -9), Vec3(1)).castShadows = false;
  Render();
  const int below = AtWorld(camera, Vec3(0, 0, 0)).Sum();
  const int beside = AtWorld(camera, Vec3(2.0f, 0, 0)).Sum();
  EXPECT_LT(below, beside - 60) << below << " vs " << beside;
  EXPECT_EQ(renderer_->Stats().instances, 1);  // only the ground is drawn in the view
  EXPECT_EQ(renderer_->Stats().culled, 1);     // the box behind, in neither pass
}

TEST_F(RenderFixture, ALowerTierDrawsAScaledPictureWithTheSameScene) {
  auto& camera = AddCamera(Vec3(0, 0, 0), Vec3(0, 0, 1));
  auto& box = AddView(PrimitiveKind::BOX, Vec3(0, 0, 4), Vec3(1), engine::Colour(1, 0, 0, 1));
  box.material.unlit = true;
  renderer_->quality.Start(engine::kQualityTiers.size() - 1);
  runtime_->Frame();
  const engine::QualityTier& low = engine::kQualityTiers.back();
  EXPECT_EQ(renderer_->Stats().qualityTier, low.name);
  EXPECT_EQ(renderer_->PictureWidth(), static_cast<int>(std::lround(kSize * low.renderScale)));
  std::vector<std::uint8_t> pixels;
  ASSERT_TRUE(renderer_->ReadPicture(pixels));
  const int w = renderer_->PictureWidth(), h = renderer_->PictureHeight();
  const std::size_t centre = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
  EXPECT_EQ(pixels[centre], 255);  // the red box is still in the middle
  (void)camera;
}

}  // namespace
