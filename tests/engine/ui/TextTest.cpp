/*
 * Checks how text is parsed, measured, laid out and turned into quads. Expected widths come from a
 * helper that reads the advances straight out of the font file, so the engine is compared with an
 * independent source. Tests set up a text object under a fresh canvas, then ask for its layout or
 * have the canvas system build meshes and inspect the vertices. The glyph atlas and the build
 * counters outlive a single test, so checks on them use a value taken beforehand or a lower bound.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextParser.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::StyledChar;

namespace {

// Advance widths read straight from the font file, apart from the atlas.
float FileWidth(const char* file, std::string_view ascii, float size) {
  std::ifstream in(std::string(engine::ui::Fonts::kFolder) + file, std::ios::binary);
  // stbtt_fontinfo keeps a pointer into these bytes rather than a copy, so they must stay alive
  // while info is in use.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  EXPECT_TRUE(stbtt_InitFont(&info, bytes.data(), 0));
  // This scale makes ascent minus descent equal to size, which fits the line height of 50 expected
  // at font size 50.
  const float scale = stbtt_ScaleForPixelHeight(&info, size);
  float width = 0.0f;
  // One char is taken as one codepoint, so the helper works for ASCII only. It adds no kerning.
  for (char c : ascii) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
    width += static_cast<float>(advance) * scale;
  }
  return width;
}

// Borrows AddImage to get a centred rect of the given size, then swaps the image for a text on the
// same object. The object is fetched first because the image pointer is dead after DestroyNow.
engine::ui::Text* AddText(uitest::UiWorld& world, std::string_view text, Vec2 size) {
  auto* image = world.AddImage("text", Vec2(0), size);
  engine::SceneObject& object = image->Owner();
  engine::DestroyNow(image);
  auto* t = object.Add<engine::ui::Text>();
  t->SetText(text);
  return t;
}

}  // namespace

TEST(Text, MeasuresAFixedStringAsTheFontFileSays) {
  uitest::UiWorld world;
  engine::ui::Text* text = AddText(world, "Puffball 42", Vec2(1000, 200));
  text->fontSize = 50;
  EXPECT_NEAR(text->LaidOutSize().x, FileWidth("DejaVuSans.ttf", "Puffball 42", 50), 1e-3f);
  EXPECT_FLOAT_EQ(text->LaidOutSize().y, 50.0f);
  text->SetFontName("DejaVuSans-Bold");
  EXPECT_NEAR(text->LaidOutSize().x, FileWidth("DejaVuSans-Bold.ttf", "Puffball 42", 50), 1e-3f);

  // What is measured is what is drawn: the quads lie inside the measured box.
  text->alignment = engine::ui::TextAlignment::CENTER;
  world.runtime.System<engine::ui::CanvasSystem>().BuildMeshes();
  const auto& vertices = text->GetMesh().Vertices();
  // Eight letters and two digits; the space between them gets no quad.
  ASSERT_EQ(vertices.size(), 10u * 4u);  // one quad per visible character
  float lo = 1e9f, hi = -1e9f;
  for (const auto& v : vertices) lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
  const float width = text->LaidOutSize().x;
  // 540 is the middle of the 1080 wide screen, and the extra 1 allows for glyph shapes that reach
  // slightly past their advance.
  EXPECT_GE(lo, 540 - width / 2 - 1);
  EXPECT_LE(hi, 540 + width / 2 + 1);
  // Guards against quads that stay inside the box only because they are squeezed together.
  EXPECT_GT(hi - lo, width * 0.9f);
  EXPECT_EQ(text->GetMesh().GetTexture(), &engine::ui::Fonts::Get().GetTexture());
}

TEST(Text, WrapsAtTheWidthAndBestFitPicksTheLargestSizeThatFits) {
  uitest::UiWorld world;
  // The test sets no font size, so 40 has to match the text's default.
  const float oneTwo = FileWidth("DejaVuSans.ttf", "one two", 40);
  engine::ui::Text* text = AddText(world, "one two three", Vec2(oneTwo + 1, 500));
  const auto lines = text->Layout().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].width, oneTwo, 1e-3f);  // the space before "three" takes no width
  // "one two " is 8 characters, so the second line starts at index 8 with the 5 letters of
  // "three".
  EXPECT_EQ(lines[1].first, 8);
  EXPECT_EQ(lines[1].count, 5);

  text->SetText("abcdefghijklmnopqrstuvwxyz");  // one word longer than the line breaks inside
  EXPECT_GT(text->Layout().Lines().size(), 1u);
  text->wrap = false;
  EXPECT_EQ(text->Layout().Lines().size(), 1u);

  // Lines below the bottom are left out unless the text overflows.
  text->SetText("a\nb\nc");
  // At 40 per line, two lines take 80 of the 100 units and a third would need 120.
  text->GetRect().SetSizeBeyondAnchors(Vec2(500, 100));
  int shown = 0;
  for (const auto& line : text->Layout().Lines()) shown += line.shown;
  EXPECT_EQ(shown, 2);

  text->SetText("Puffball");
  text->GetRect().SetSizeBeyondAnchors(Vec2(300, 60));
  text->bestFit = true;
  text->minSize = 10;
  text->maxSize = 200;
  const float size = text->UsedFontSize();
  EXPECT_LE(FileWidth("DejaVuSans.ttf", "Puffball", size), 300.0f);
  EXPECT_LE(size, 60.0f);
  // The height caps the size at 60; below that, one unit more has to be too wide, or a larger size
  // was missed.
  EXPECT_TRUE(size == 60.0f || FileWidth("DejaVuSans.ttf", "Puffball", size + 1) > 300.0f);
}

TEST(RichText, TagsStyleTheirCharactersAndBadTagsShowAsText) {
  struct Case {
    const char* text;
    std::u32string shown;
    std::string styles;  // per character: b bold, i italic, c coloured, s sized, - plain
  };
  const Case cases[] = {
      {"<b>a</b>b", U"ab", "b-"},
      {"<i>a</i><b>bc", U"abc", "ibb"},  // the unclosed <b> lasts to the end
      {"<color=#FF000080>r</color>g", U"rg", "c-"},
      {"<size=20>s</size>t", U"st", "s-"},
      {"a<br>b", U"a\nb", "---"},
      {"<u>x</u>", U"<u>x</u>", "--------"},
      {"</b>x", U"</b>x", "-----"},
      {"<color=#GG0000>x", U"<color=#GG0000>x", "----------------"},
      {"<size=-3>x", U"<size=-3>x", "----------"},
      {"1 < 2", U"1 < 2", "-----"},
  };
  std::vector<StyledChar> chars;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The vector is reused from case to case, so each parse must replace its contents.
    engine::ui::ParseText(c.text, true, chars);
    ASSERT_EQ(chars.size(), c.shown.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(chars[i].codepoint, c.shown[i]);
      const char style = c.styles[i];
      EXPECT_EQ(chars[i].bold, style == 'b');
      EXPECT_EQ(chars[i].italic, style == 'i');
      EXPECT_EQ(chars[i].colored, style == 'c');
      EXPECT_EQ(chars[i].size > 0, style == 's');
    }
  }
  engine::ui::ParseText("<color=#FF000080>r", true, chars);
  // The tag is written red, green, blue, alpha; the packed value holds alpha in the top byte and
  // red in the lowest.
  EXPECT_EQ(chars[0].color, 0x800000FFu);
  engine::ui::ParseText("<size=20>s", true, chars);
  EXPECT_FLOAT_EQ(chars[0].size, 20.0f);
  engine::ui::ParseText("<b>a", false, chars);
  EXPECT_EQ(chars.size(), 4u);  // plain text shows tags

  // Laid out: bold from the bold face, sizes and spacing in canvas units.
  uitest::UiWorld world;
  auto* object = engine::SceneObject::Create("rich", world.canvasObject);
  object->Add<engine::ui::Rect>()->SetSizeBeyondAnchors(Vec2(2000, 400));
  auto* rich = object->Add<engine::ui::RichText>();
  rich->fontSize = 50;
  rich->SetText("<b>Puff</b>ball <size=100>42");
  const float expected = FileWidth("DejaVuSans-Bold.ttf", "Puff", 50) +
                         FileWidth("DejaVuSans.ttf", "ball ", 50) +
                         FileWidth("DejaVuSans.ttf", "42", 100);
  EXPECT_NEAR(rich->LaidOutSize().x, expected, 1e-3f);
  EXPECT_FLOAT_EQ(rich->LaidOutSize().y, 100.0f);  // the tallest character sets the line
  rich->characterSpacing = 5;
  // Spacing goes between characters: the 11 characters, counting the space, have 10 gaps.
  EXPECT_NEAR(rich->LaidOutSize().x, expected + 5 * 10, 1e-3f);
}

TEST(RichText, InvalidUtf8AndMissingGlyphsDrawBoxesLoggedOncePerCharacter) {
  uitest::UiWorld world;
  engine::LogCapture log(true);
  // 0xFF never occurs in valid UTF-8. 0xC3 opens a two-byte sequence, but "(" cannot continue it,
  // so 0xC3 alone is bad and "(" survives as its own character.
  engine::ui::Text* text = AddText(world, "a\xFF\xC3(\xE4\xB8\xAD\xE4\xB8\xAD", Vec2(800, 100));
  const auto glyphs = text->Layout().Glyphs();
  ASSERT_EQ(glyphs.size(), 6u);  // a, two bad bytes, (, and 中 twice
  const engine::ui::Glyph* box = glyphs[1].glyph;
  EXPECT_NE(box, glyphs[0].glyph);
  EXPECT_EQ(glyphs[2].glyph, box);
  EXPECT_EQ(glyphs[4].glyph, box);
  EXPECT_EQ(glyphs[5].glyph, box);
  EXPECT_TRUE(box->visible);
  int warnings = 0;
  for (const auto& record : log.Records())
    warnings += record.text.find("U+4E2D") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  // Greek, Cyrillic and Vietnamese are in the atlas.
  log.Clear();
  text->SetText("Ωμέγα Привет Tiếng Việt ĞŞİ");
  // Asking for the layout makes sure that the glyphs are looked up before the log is checked.
  text->Layout();
  EXPECT_TRUE(log.Records().empty());
}

TEST(Text, ItsQuadsSampleTheGlyphAtlasWhichDrawsNoTexelsWithoutARenderer) {
  uitest::UiWorld world;
  engine::ui::Text* text = AddText(world, "Ѯѯ Ωμέγα", Vec2(800, 100));
  engine::ui::GlyphAtlas& atlas = engine::ui::Fonts::Get().Atlas();
  const std::size_t bytes = atlas.Bytes();
  world.runtime.System<engine::ui::CanvasSystem>().BuildMeshes();
  EXPECT_EQ(atlas.Bytes(), bytes);
  // A lower bound, since the atlas is shared and may already hold glyphs from other tests.
  EXPECT_GE(atlas.Count(), 7);
  const auto& vertices = text->GetMesh().Vertices();
  ASSERT_EQ(vertices.size(), 7u * 4u);
  for (std::size_t quad = 0; quad < vertices.size(); quad += 4) {
    const Vec2 lo = vertices[quad].uv;  // bottom-left corner
    const Vec2 hi = vertices[quad + 2].uv;
    // v grows downwards in the texture, so the upper corner has the smaller y.
    EXPECT_TRUE(lo.x < hi.x && hi.y < lo.y && lo.x >= 0 && hi.x <= 1 && hi.y >= 0 && lo.y <= 1);
  }
}

TEST(Text, AnUnchangedTextIsNotLaidOutAgain) {
  uitest::UiWorld world;
  engine::ui::Text* text = AddText(world, "Score 10", Vec2(400, 100));
  auto& canvases = world.runtime.System<engine::ui::CanvasSystem>();
  canvases.BuildMeshes();
  // The counters are global and include earlier builds, so only differences from here are
  // compared.
  const auto layouts = engine::ui::TextLayout::BuildCount();
  const auto rebuilds = engine::ui::Visual::RebuildCount();
  canvases.BuildMeshes();
  text->SetText("Score 10");
  canvases.BuildMeshes();
  EXPECT_EQ(engine::ui::TextLayout::BuildCount(), layouts);
  EXPECT_EQ(engine::ui::Visual::RebuildCount(), rebuilds);
  text->SetText("Score 11");
  canvases.BuildMeshes();
  EXPECT_EQ(engine::ui::TextLayout::BuildCount(), layouts + 1);
  text->color = engine::Colour(1, 0, 0, 1);  // a colour change rebuilds the mesh, not the layout
  canvases.BuildMeshes();
  EXPECT_EQ(engine::ui::TextLayout::BuildCount(), layouts + 1);
  // One rebuild for the new string and one for the colour.
  EXPECT_EQ(engine::ui::Visual::RebuildCount(), rebuilds + 2);
}
