/*
 * Checks the path from a font file to texels: a face supplies glyphs, the atlas gives each inked
 * glyph a place, and a separate rasterizing step draws distances into the texture. Metrics are
 * compared with what stb_truetype reads from the same file, and the drawn distances with that
 * library's own field. Placement and drawing are tested apart because text can be laid out without
 * a texture. The remaining cases cover a full atlas and a face whose file cannot be read.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/GlyphDistances.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/TextLayout.h"

using engine::Vec2;
using engine::ui::AtlasGlyph;
using engine::ui::Font;
using engine::ui::Fonts;
using engine::ui::GlyphAtlas;

namespace {

// The texel under texture coordinate `uv` (measured in the atlas's final height).
int TexelAt(const GlyphAtlas& atlas, Vec2 uv) {
  const engine::ui::Texture& t = atlas.GetTexture();
  // The clamps matter at the far edge: a coordinate of 1.0 gives x = kWidth, one past the last
  // column.
  const int x = std::clamp(static_cast<int>(uv.x * GlyphAtlas::kWidth), 0, t.width - 1);
  // Rows are scaled by uvHeight, not by the current height, because the texture may still be
  // shorter than the height the coordinates are measured in.
  const int y =
      std::clamp(static_cast<int>(uv.y * static_cast<float>(t.uvHeight)), 0, t.height - 1);
  return t.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                    static_cast<std::size_t>(x)];
}

// The comparisons are strict, so two quads that share only an edge do not overlap.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
  return a.uvMin.x < b.uvMax.x && b.uvMin.x < a.uvMax.x && a.uvMin.y < b.uvMax.y &&
         b.uvMin.y < a.uvMax.y;
}

}  // namespace

TEST(GlyphAtlas, PlacesEachGlyphOnceAroundItsInkAndDrawsDistancesOnlyWhenAsked) {
  const Fonts& fonts = Fonts::Get();
  struct Case {
    const Font* face;
    char32_t codepoint;
    bool inkAtCentre;
  };
  const Case cases[] = {
      {&fonts.Regular(), U'\u25A0', true},    // black square
      {&fonts.BoldFace(), U'\u25A0', true},   // the same character in the other face
      {&fonts.Regular(), U'O', false},        // a ring: hollow at its centre
      {&fonts.BoldFace(), U'Ж', true},        // a stem at its centre
      {&fonts.BoldFace(), U'\u25A1', false},  // white square, the missing-glyph box
  };
  GlyphAtlas atlas;
  // These pointers are read again after later glyphs have been placed, so the atlas must not move
  // its entries as it grows.
  std::vector<const AtlasGlyph*> quads;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.codepoint));
    const engine::ui::Glyph& glyph = c.face->GetGlyph(c.codepoint);
    const AtlasGlyph* quad = atlas.Place(glyph);
    ASSERT_NE(quad, nullptr);
    // The same pointer, not just an equal quad, shows that the second call found the first entry.
    EXPECT_EQ(atlas.Place(glyph), quad);  // once per glyph
    // The quad holds the glyph's ink from the font file, with at most a margin around it.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(stbtt_GetGlyphBox(c.face->Reader(), glyph.index, &x0, &y0, &x1, &y1));
    // Font units become fractions of a line here, the measure the quads use.
    const float perUnit = 1.0f / c.face->UnitsPerLine();
    // The margin plus one texel, also in fractions of a line.
    const float slack = (GlyphAtlas::kMargin + 1) / GlyphAtlas::kLineTexels;
    EXPECT_LE(quad->min.x, x0 * perUnit);
    EXPECT_GE(quad->min.x, x0 * perUnit - slack);
    EXPECT_GE(quad->max.x, x1 * perUnit);
    EXPECT_LE(quad->max.x, x1 * perUnit + slack);
    // The font's box has y pointing up, so its top y1 becomes the quad's smallest y once negated.
    EXPECT_LE(quad->min.y, -y1 * perUnit);  // y down from the baseline
    EXPECT_GE(quad->min.y, -y1 * perUnit - slack);
    for (const AtlasGlyph* other : quads) EXPECT_FALSE(Overlap(*quad, *other));
    quads.push_back(quad);
  }
  EXPECT_EQ(atlas.Count(), static_cast<int>(std::size(cases)));
  EXPECT_EQ(atlas.Place(fonts.Regular().GetGlyph(U' ')), nullptr);  // no ink, no place

  // Placing draws nothing: a run without a window holds no texels.
  EXPECT_EQ(atlas.Bytes(), 0u);
  EXPECT_EQ(atlas.GetTexture().width, 0);

  // From here on the texture exists; the quads collected above must still point at the right
  // texels.
  atlas.Rasterize();
  const engine::ui::Texture& texture = atlas.GetTexture();
  EXPECT_EQ(texture.format, engine::ui::TexelFormat::Distance8);
  EXPECT_EQ(texture.width, GlyphAtlas::kWidth);
  EXPECT_GE(texture.height, atlas.UsedRows());
  EXPECT_EQ(atlas.Bytes(), static_cast<std::size_t>(texture.width) * texture.height);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(static_cast<unsigned>(cases[i].codepoint));
    const AtlasGlyph& q = *quads[i];
    // Values above kEdgeValue lie inside the outline, so the middle of a ring or of an empty box
    // must read at or below it.
    EXPECT_EQ(TexelAt(atlas, (q.uvMin + q.uvMax) * 0.5f) > GlyphAtlas::kEdgeValue,
              cases[i].inkAtCentre);
    EXPECT_LT(TexelAt(atlas, q.uvMin), GlyphAtlas::kEdgeValue);  // the margin is outside
  }
  // The version tells users of the texture whether its contents changed, so it must stay put when
  // there is nothing to draw.
  const auto version = texture.version;
  atlas.Rasterize();
  EXPECT_EQ(texture.version, version);  // nothing new, nothing to upload
}

TEST(GlyphAtlas, GrowsDownwardsKeepingWhatItDrewAndSaysOnceWhenFull) {
  const Fonts& fonts = Fonts::Get();
  GlyphAtlas atlas;
  // Taken by value, so the comparison further down is with the quad as it was before the atlas
  // grew.
  const AtlasGlyph square = *atlas.Place(fonts.Regular().GetGlyph(U'\u25A0'));
  atlas.Rasterize();
  const int firstRows = atlas.GetTexture().height;
  const auto firstVersion = atlas.GetTexture().version;

  // Cyrillic in both faces takes more rows than the first texture has.
  for (const Font* face : {&fonts.Regular(), &fonts.BoldFace()})
    for (char32_t c = 0x400; c < 0x4A0; ++c)
      if (face->HasGlyph(c)) atlas.Place(face->GetGlyph(c));
  atlas.Rasterize();
  const engine::ui::Texture& texture = atlas.GetTexture();
  EXPECT_GT(texture.height, firstRows);
  EXPECT_GT(texture.version, firstVersion);
  // Coordinates are measured against the greatest height from the start, which is why growing the
  // texture leaves those already handed out valid.
  EXPECT_EQ(texture.uvHeight, GlyphAtlas::kMaxHeight);
  EXPECT_EQ(atlas.Place(fonts.Regular().GetGlyph(U'\u25A0'))->uvMin, square.uvMin);
  // The old texels must be carried into the taller texture, not only the old coordinates.
  EXPECT_GT(TexelAt(atlas, (square.uvMin + square.uvMax) * 0.5f), GlyphAtlas::kEdgeValue);

  // Every glyph of both faces does not fit: one error, and the atlas stays in its bounds.
  engine::LogCapture log(true);
  // Counts the glyphs refused for lack of room. Invisible ones are skipped because Place returns
  // null for them as well, and they would be counted wrongly.
  int left = 0;
  for (const Font* face : {&fonts.Regular(), &fonts.BoldFace()})
    for (char32_t c = 0x20; c < 0x2800; ++c)
      if (face->HasGlyph(c) && face->GetGlyph(c).visible && !atlas.Place(face->GetGlyph(c))) ++left;
  EXPECT_GT(left, 0);
  // Many glyphs may be refused, yet the log gets a single error.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_LE(atlas.UsedRows(), GlyphAtlas::kMaxHeight);
}

TEST(Font, AFaceWithoutAReadableFileMeasuresFixedWidthBoxes) {
  const std::string files[] = {
      PUFFBALL_TEST_FIXTURES "/fonts/Missing.ttf",
      PUFFBALL_TEST_FIXTURES "/fonts/NotAFont.ttf",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // Capturing starts before the face is built, since the error is logged during construction.
    engine::LogCapture log(true);
    const Font face("Stand-in", file);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, file));
    EXPECT_FALSE(face.HasGlyph(U'a'));
    EXPECT_EQ(face.Reader(), nullptr);

    engine::ui::TextSettings settings;
    settings.font = &face;
    settings.size = 10.0f;
    const engine::ui::StyledChar chars[] = {{U'a'}, {U'b'}, {U'c'}};
    engine::ui::TextLayout layout;
    layout.Build(chars, settings, Vec2(1000.0f));
    // Three characters, each one fallback advance wide, at size 10. The layout stays usable
    // although the face has no glyphs of its own.
    EXPECT_NEAR(layout.Size().x, 3 * face.GetGlyph(U'a').advance * 10.0f, 1e-4f);
    EXPECT_GT(layout.Size().x, 0.0f);
    engine::ui::Mesh mesh;
    layout.AddQuads(mesh, Vec2(0.0f), 0xFFFFFFFFu, 1.0f);
    EXPECT_TRUE(mesh.Empty());  // nothing to draw from
  }
}

// Draws the same glyphs with both implementations into cells of the same size and compares them
// texel by texel.
TEST(GlyphDistances, MatchTheFontLibrarysOwnDistanceFieldToATenthOfATexel) {
  const Fonts& fonts = Fonts::Get();
  const float reach = GlyphAtlas::kPadding;
  const float perTexel = GlyphAtlas::kValuePerTexel;
  engine::ui::GlyphDistances distances;
  std::vector<std::uint8_t> ours;
  for (const Font* face : {&fonts.Regular(), &fonts.BoldFace()}) {
    for (char32_t c : std::u32string(U"aO&Жệ€\u25A1%@")) {
      SCOPED_TRACE(static_cast<unsigned>(c));
      const int index = face->GetGlyph(c).index;
      const float scale = GlyphAtlas::kLineTexels / face->UnitsPerLine();
      engine::ui::DistanceCell cell;
      // Besides the pixels, this call fills in the cell's size and offset, so our drawing covers
      // exactly the same area. The 128 is the value given to the outline itself.
      unsigned char* reference =
          stbtt_GetGlyphSDF(face->Reader(), scale, index, GlyphAtlas::kPadding, 128, perTexel,
                            &cell.width, &cell.height, &cell.left, &cell.top);
      ASSERT_NE(reference, nullptr);
      cell.reach = reach;
      cell.valuePerTexel = perTexel;
      ours.assign(static_cast<std::size_t>(cell.width * cell.height), 0);
      // The last argument is the row stride; the buffer is packed, so it equals the cell's width.
      distances.Draw(*face->Reader(), index, scale, cell, ours.data(), cell.width);
      int worst = 0;
      for (std::size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(ours[i]) - reference[i]));
      stbtt_FreeSDF(reference, nullptr);
      // The tolerance is a tenth of one texel's step in value, cut down to whole levels.
      EXPECT_LE(worst, static_cast<int>(perTexel * 0.1f)) << "levels apart";
    }
  }
}
