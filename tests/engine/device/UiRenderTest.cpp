#include <gtest/gtest.h>
#include <stb_truetype.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Group.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "tests/engine/device/RenderFixture.h"

namespace {

using engine::Vec2;
using render_test::RenderFixture;
using render_test::Rgb;

// A canvas whose units are the picture's pixels (reference resolution = the picture).
class UiRenderFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddCamera(engine::Vec3(0), engine::Vec3(0, 0, 1));
    canvasObject_ = engine::SceneObject::Create("Canvas");
    canvasObject_->Add<engine::ui::Canvas>()->SetReferenceResolution(Vec2(kSize, kSize));
  }

  // A rect of `size` pixels centred at `centre` (pixels from the bottom-left corner).
  engine::SceneObject* AddRect(const char* name, Vec2 centre, Vec2 size,
                               engine::SceneObject* parent = nullptr) {
    auto* object = engine::SceneObject::Create(name, parent ? parent : canvasObject_);
    auto* rect = object->Add<engine::ui::Rect>();
    rect->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect->SetPivot(Vec2(0.5f));
    rect->SetOffset(centre);
    rect->SetSizeBeyondAnchors(size);
    return object;
  }

  // Pixels (top-left origin) inside [x0, x1) × [y0, y1) for which `match` holds.
  template <class F>
  int CountIn(int x0, int y0, int x1, int y1, F&& match) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += match(At(x, y)) ? 1 : 0;
    return n;
  }

  engine::SceneObject* canvasObject_ = nullptr;
};

TEST_F(UiRenderFixture, AnImageAndATextAppearInsideTheirRects) {
  // Image: the left half's middle, 40×40 pixels; text: the right half, black on the sky.
  auto* image = AddRect("Image", Vec2(32, 64), Vec2(40, 40))->Add<engine::ui::Image>();
  image->color = engine::Colour(1, 0, 0, 1);
  auto* text = AddRect("Text", Vec2(96, 64), Vec2(56, 40))->Add<engine::ui::Text>();
  text->SetText("Hi!");
  text->fontSize = 28.0f;
  text->color = engine::Colour(0, 0, 0, 1);
  Render();
  const auto red = [](const Rgb& p) { return p.r > 200 && p.g < 40 && p.b < 40; };
  const auto ink = [](const Rgb& p) { return p.Sum() < 3 * 120 && p.r < 120; };
  // Rows from the top: the rects span y 44–84 (pixels from the top).
  EXPECT_EQ(CountIn(12, 44, 52, 84, red), 40 * 40);
  EXPECT_EQ(Count(red), 40 * 40);  // and nowhere else
  EXPECT_GT(CountIn(68, 44, 124, 84, ink), 40);
  EXPECT_EQ(Count(ink), CountIn(68, 44, 124, 84, ink));
}

TEST_F(UiRenderFixture, AGlyphsInkLandsWhereTheFontFileSaysAtASmallAndALargeSize) {
  AddRect("White", Vec2(64, 64), Vec2(kSize, kSize))->Add<engine::ui::Image>();
  // A 120-pixel rect at the picture's top-left corner, 4 pixels in.
  auto* text = AddRect("Text", Vec2(64, 64), Vec2(120, 120))->Add<engine::ui::Text>();
  text->SetText("\u25A0");  // black square
  text->color = engine::Colour(0, 0, 0, 1);
  const engine::ui::Font& face = engine::ui::Fonts::Get().Regular();
  const engine::ui::Glyph& glyph = face.GetGlyph(U'\u25A0');
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(stbtt_GetGlyphBox(face.Reader(), glyph.index, &x0, &y0, &x1, &y1));
  const auto ink = [](const Rgb& p) { return p.Sum() < 3 * 128; };
  for (float size : {14.0f, 100.0f}) {
    SCOPED_TRACE(size);
    text->fontSize = size;
    Render();
    const Vec2 pen = Vec2(4.0f) + text->Layout().Glyphs()[0].pen;  // from the top-left
    const float perUnit = size / face.UnitsPerLine();
    const int left = static_cast<int>(std::lround(pen.x + x0 * perUnit));
    const int right = static_cast<int>(std::lround(pen.x + x1 * perUnit));
    const int top = static_cast<int>(std::lround(pen.y - y1 * perUnit));
    const int bottom = static_cast<int>(std::lround(pen.y - y0 * perUnit));
    // Solid within a pixel of the outline, nothing beyond it.
    EXPECT_EQ(CountIn(left + 1, top + 1, right - 1, bottom - 1, ink),
              (right - left - 2) * (bottom - top - 2));
    EXPECT_EQ(Count(ink), CountIn(left - 1, top - 1, right + 1, bottom + 1, ink));
  }
}

TEST_F(UiRenderFixture, GroupAlphaHalfHalvesAColourOverBlack) {
  AddRect("Black", Vec2(64, 64), Vec2(kSize, kSize))->Add<engine::ui::Image>()->color =
      engine::Colour(0, 0, 0, 1);
  auto* groupObject = AddRect("Group", Vec2(64, 64), Vec2(kSize, kSize));
  groupObject->Add<engine::ui::Group>()->alpha = 0.5f;
  AddRect("White", Vec2(64, 64), Vec2(32, 32), groupObject)->Add<engine::ui::Image>()->color =
      engine::Colour(1, 1, 1, 1);
  Render();
  const Rgb centre = At(64, 64);
  EXPECT_NEAR(centre.r, 128, 2);
  EXPECT_NEAR(centre.g, 128, 2);
  EXPECT_EQ(At(10, 10).Sum(), 0);
}

// Frames that change nothing reuse the last draw list; any change of a mesh, or of which
// meshes there are, shows in the next frame.
TEST_F(UiRenderFixture, AChangeAfterUnchangedFramesShowsInTheNextFrame) {
  auto* image = AddRect("Image", Vec2(64, 64), Vec2(40, 40))->Add<engine::ui::Image>();
  image->color = engine::Colour(1, 0, 0, 1);
  Render();
  Render();
  EXPECT_GT(At(64, 64).r, 200);
  image->color = engine::Colour(0, 1, 0, 1);
  Render();
  EXPECT_GT(At(64, 64).g, 200);
  EXPECT_LT(At(64, 64).r, 40);
  auto* cover = AddRect("Cover", Vec2(64, 64), Vec2(20, 20))->Add<engine::ui::Image>();
  cover->color = engine::Colour(0, 0, 1, 1);
  Render();
  EXPECT_GT(At(64, 64).b, 200);
  EXPECT_GT(At(50, 64).g, 200);
  cover->SetEnabled(false);
  image->Owner().SetActive(false);
  Render();
  const Rgb sky = At(4, 64);  // the same row, outside every rect
  EXPECT_NEAR(At(64, 64).r, sky.r, 3);
  EXPECT_NEAR(At(64, 64).g, sky.g, 3);
  EXPECT_NEAR(At(64, 64).b, sky.b, 3);
}

}  // namespace
