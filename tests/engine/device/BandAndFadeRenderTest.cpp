#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/SkinnedMesh.h"
#include "engine/render/LineView.h"
#include "engine/render/NearFade.h"
#include "tests/engine/device/RenderFixture.h"

namespace {

using engine::PrimitiveKind;
using engine::Vec3;
using render_test::RenderFixture;
using render_test::Rgb;

// A camera at the eye looking down +z; the left half of the view is a pale wall 10 m away,
// the right half is sky.
class BandAndFadeRender : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera_ = &AddCamera(Vec3(0), Vec3(0, 0, 1));
    auto& wall = AddView(PrimitiveKind::BOX, Vec3(-5, 0, 10), Vec3(10, 20, 0.1f),
                         engine::Colour(0.92f, 0.94f, 0.9f, 1));
    wall.material.unlit = true;
  }

  engine::LineView& Band(bool additive, engine::Colour colour, float intensity, float width) {
    auto* object = engine::SceneObject::Create("Band");
    auto* band = object->Add<engine::LineView>();
    band->additive = additive;
    band->colour = colour;
    band->intensity = intensity;
    band->width = width;
    band->SetPoints(Vec3(-4, 2, 6), Vec3(4, 2, 6));
    return *band;
  }

  engine::Camera* camera_ = nullptr;
};

TEST_F(BandAndFadeRender, ABandReadsOverThePaleWallAndTheSkyAndHidesBehindWhatIsNearer) {
  // Beside the core, inside the halo; and on the core.
  const Vec3 overWall(-2, 2.25f, 6), overSky(2, 2, 6);
  Render();
  const Rgb wall = AtWorld(*camera_, overWall), sky = AtWorld(*camera_, overSky);

  // A pink halo, blended, darkens the pale wall's green; a hot additive core brightens the sky.
  engine::LineView& halo = Band(false, engine::Colour(1, 0.2f, 0.62f, 0.7f), 1, 1.0f);
  engine::LineView& core = Band(true, engine::Colour(1, 0.95f, 1, 1), 1.6f, 0.25f);
  Render();
  EXPECT_LT(AtWorld(*camera_, overWall).g, wall.g - 60);
  EXPECT_GT(AtWorld(*camera_, overSky).Sum(), sky.Sum() + 40);
  // Off the band, nothing changed.
  const Rgb above = AtWorld(*camera_, Vec3(-2, 3.0f, 6));
  EXPECT_NEAR(above.g, wall.g, 2);

  // A box in front hides the band.
  AddView(PrimitiveKind::BOX, Vec3(1, 1, 3), Vec3(1), engine::Colour(0, 0, 1, 1)).material.unlit =
      true;
  Render();
  const Rgb hidden = AtWorld(*camera_, Vec3(1, 1, 2.5f));
  EXPECT_LT(hidden.r, 20);
  EXPECT_GT(hidden.b, 200);

  // Disabled, it draws nothing.
  halo.SetEnabled(false);
  core.SetEnabled(false);
  Render();
  EXPECT_NEAR(AtWorld(*camera_, overWall).g, wall.g, 1);
}

TEST_F(BandAndFadeRender, CharactersOnTheFadingLayersThinOutNearTheEyeOnly) {
  struct Case {
    const char* what;
    float distance;  // metres from the eye
    int layer;       // 8 is "Enemy"
    bool fade;       // a NearFade on the camera, for "Enemy"
    double covered;  // the share of the character's pixels that stay, about
  };
  const Case cases[] = {
      {"far", 3.0f, 8, true, 1.0},
      {"inside the fade's end", 0.4f, 8, true, 0.0},
      {"half way through the fade", 1.05f, 8, true, 0.5},
      {"near, on another layer", 0.4f, 9, true, 1.0},
      {"near, with no fade", 0.4f, 8, false, 1.0},
  };
  auto* fade = camera_->Owner().Add<engine::NearFade>();
  fade->start = 1.5f;
  fade->end = 0.6f;
  fade->layers = {"Enemy"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fade->SetEnabled(c.fade);
    auto* object = engine::SceneObject::Create("Character");
    object->SetLayer(c.layer);
    // A red board square to the eye, a fixed share of the view whatever its distance.
    auto* mesh = object->Add<engine::SkinnedMesh>();
    engine::MeshPrimitive board;
    board.kind = PrimitiveKind::BOX;
    board.size = Vec3(0.2f * c.distance, 0.2f * c.distance, 0.01f);
    mesh->SetPrimitive(board);
    mesh->SetColour(engine::Colour(1, 0, 0, 1));
    object->GetTransform().SetPosition(Vec3(0, 0, c.distance));
    Render();
    const auto red = [](const Rgb& p) { return p.r > 120 && p.g < 90 && p.b < 90; };
    // The board covers a centred square of the view: count within it.
    const int half = static_cast<int>(kSize * 0.05f / std::tan(glm::radians(30.0f))) - 2;
    int kept = 0;
    for (int y = kSize / 2 - half; y < kSize / 2 + half; ++y)
      for (int x = kSize / 2 - half; x < kSize / 2 + half; ++x) kept += red(At(x, y)) ? 1 : 0;
    const double share = static_cast<double>(kept) / (4.0 * half * half);
    EXPECT_NEAR(share, c.covered, 0.15);
    engine::DestroyNow(object);
  }
}

}  // namespace
