/*
 * Draws small scenes into a 128-pixel-square picture and judges the renderer by the colours read
 * back. Each test builds its scene, calls Render() and then samples single pixels or counts
 * matching ones. The limits are loose sums and differences rather than exact pictures, so small
 * shading changes pass. Where a test renders twice, it must save what it needs first, because
 * Render() overwrites the pixels.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkinnedMesh.h"
#include "tests/engine/device/RenderFixture.h"

namespace {

using engine::PrimitiveKind;
using engine::Vec3;
using render_test::RenderFixture;
using render_test::Rgb;

TEST_F(RenderFixture, AnUnlitRedBoxAheadIsRedAndTheSkyIsAGradient) {
  auto& camera = AddCamera(Vec3(0, 0, 0), Vec3(0, 0, 1));
  auto& box = AddView(PrimitiveKind::BOX, Vec3(0, 0, 4), Vec3(1), engine::Colour(1, 0, 0, 1));
  box.material.unlit = true;
  Render();
  const Rgb centre = At(kSize / 2, kSize / 2);
  EXPECT_EQ(centre.r, 255);
  EXPECT_LE(centre.g + centre.b, 2);

  // Straight ahead at the horizon the sky is near its horizon colour; up the frame it turns
  // toward the top colour: bluer and darker.
  const Rgb top = At(2, 0);
  // Column 2 stays clear of the box, which covers only the middle of the picture.
  const Rgb horizon = At(2, kSize / 2);
  EXPECT_GT(top.b, top.r + 30);
  EXPECT_LT(top.Sum(), horizon.Sum() - 30);
  EXPECT_GT(horizon.Sum(), 3 * 200);
  (void)camera;
}

TEST_F(RenderFixture, AnInflatedShapeCoversMorePixels) {
  AddCamera(Vec3(0, 0, -4), Vec3(0, 0, 0));
  auto* object = engine::SceneObject::Create("Part");
  auto* part = object->Add<engine::SkinnedMesh>();
  engine::MeshPrimitive primitive;
  primitive.kind = PrimitiveKind::BOX;
  primitive.size = Vec3(1.0f, 0.6f, 0.6f);
  primitive.swell = 0.5f;
  part->SetPrimitive(primitive);
  part->SetColour(engine::Colour(0.0f, 0.0f, 0.0f, 1.0f));
  const auto dark = [](const Rgb& p) { return p.Sum() < 3 * 90; };
  Render();
  // Counted before any shape weight is set, as the baseline for the same part in the same place.
  const int flat = Count(dark);
  part->SetShapeWeight(0, 100.0f);
  Render();
  const int inflated = Count(dark);
  // Guards the ratio below: with no dark pixels at first, a single one later would pass.
  EXPECT_GT(flat, 200);
  EXPECT_GT(inflated, flat * 5 / 4) << "flat " << flat << ", inflated " << inflated;
}

TEST_F(RenderFixture, ABoxShadowsTheGroundBelowItAndNotBesideIt) {
  auto& camera = AddCamera(Vec3(0, 4, -7), Vec3(0, 0, 0));
  AddLight(Vec3(90, 0, 0));  // straight down
  auto& ground = AddView(PrimitiveKind::PLANE, Vec3(0), Vec3(30, 1, 30));
  ground.castShadows = false;
  // The fourth root made, after camera, light and ground, so it is Root(3) when it is destroyed
  // below. Its shadow reaches 0.6 from the centre, so x = 0 is inside and x = 2.5 outside.
  AddView(PrimitiveKind::BOX, Vec3(0, 1.5f, 0), Vec3(1.2f));
  Render();
  const Rgb below = AtWorld(camera, Vec3(0, 0, -0.2f));
  const Rgb beside = AtWorld(camera, Vec3(2.5f, 0, -0.2f));
  EXPECT_LT(below.Sum(), beside.Sum() - 60) << below.Sum() << " vs " << beside.Sum();
  // Without the caster, both spots are lit alike.
  engine::DestroyNow(&runtime_->GetScene().Root(3)->GetTransform().Owner());
  Render();
  EXPECT_NEAR(AtWorld(camera, Vec3(0, 0, -0.2f)).Sum(), beside.Sum(), 12);
}

TEST_F(RenderFixture, FogTurnsFarSurfacesTowardTheHorizonColour) {
  struct Case {
    float distance;
    bool nearHorizon;
  };
  // The near box lies before fogStart. The far one has its front face at 140 - 21 = 119, beyond
  // fogEnd.
  for (const Case c : {Case{6.0f, false}, Case{140.0f, true}}) {
    SCOPED_TRACE(c.distance);
    runtime_->GetScene().Clear();
    auto& camera = AddCamera(Vec3(0), Vec3(0, 0, 1));
    camera.fogStart = 20.0f;
    camera.fogEnd = 100.0f;
    AddLight(Vec3(40, 20, 0));
    const float side = c.distance * 0.3f;  // fills the same part of the view at any distance
    AddView(PrimitiveKind::BOX, Vec3(0, 0, c.distance), Vec3(side),
            engine::Colour(0.1f, 0.1f, 0.1f, 1));
    Render();
    const Rgb surface = At(kSize / 2, kSize / 2);
    // The horizon colour, seen just beside the box.
    const Rgb horizon = At(1, kSize / 2);
    // Summed per channel, so that a rise in one cannot cancel a fall in another.
    const int difference = std::abs(surface.r - horizon.r) + std::abs(surface.g - horizon.g) +
                           std::abs(surface.b - horizon.b);
    if (c.nearHorizon)
      EXPECT_LT(difference, 24);
    else
      EXPECT_GT(difference, 300);
  }
}

}  // namespace
