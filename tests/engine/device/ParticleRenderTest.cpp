#include <gtest/gtest.h>

#include "engine/anim/Particles.h"
#include "engine/render/ParticleLook.h"
#include "tests/engine/device/RenderFixture.h"

namespace {

using engine::Vec3;
using render_test::RenderFixture;
using render_test::Rgb;

TEST_F(RenderFixture, ParticlesAreSoftBillboardsFacingTheCamera) {
  struct Case {
    bool additive;
    const char* what;
  };
  for (const Case c : {Case{false, "alpha"}, Case{true, "additive"}}) {
    SCOPED_TRACE(c.what);
    runtime_->GetScene().Clear();
    // Seen from the side: a billboard faces the camera whatever way the system points.
    AddCamera(Vec3(-3, 0, 3), Vec3(0, 0, 3));
    auto* object = engine::SceneObject::Create("Sparks");
    object->GetTransform().SetPosition(Vec3(0, 0, 3));
    auto* sparks = object->Add<engine::Particles>();
    object->Add<engine::ParticleLook>()->additive = c.additive;
    sparks->playOnCreate = false;
    sparks->startSpeed = {0.0f, 0.0f};
    sparks->startLifetime = {10.0f, 10.0f};
    sparks->startSize = {1.5f, 1.5f};
    sparks->startColour = {engine::Colour(1, 0, 0, 1), engine::Colour(1, 0, 0, 1)};
    sparks->Emit(1);
    Render();
    const Rgb centre = At(kSize / 2, kSize / 2);
    EXPECT_GT(centre.r, 200);
    if (!c.additive) {
      EXPECT_LT(centre.g, 60);  // alpha covers the sky; additive adds to it
    }
    // The soft edge: halfway out the red fades into the sky, and the quad's corner is sky (to
    // a few 8-bit steps: the first frame's length, which ages the particle, varies from run to
    // run; a hard edge would differ by hundreds).
    const Rgb sky = At(2, kSize / 2 + 20);
    const Rgb corner = At(kSize / 2 + 20, kSize / 2 + 20);
    EXPECT_NEAR(corner.Sum(), sky.Sum(), 12);
  }
}

}  // namespace
