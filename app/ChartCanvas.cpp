/*
 * Draws anti-aliased shapes and text into an RGBA buffer and hands it over to be written as PNG.
 * Rectangle, Line and Disc each give Cover a box and a function for a pixel's coverage; Cover
 * clips the box to the picture and passes each pixel to Blend. Text rasterises glyphs with
 * stb_truetype and calls Blend itself. Drawing mixes into what is already there, so later calls
 * lie on top.
 */
#include "app/ChartCanvas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"

namespace app {
namespace {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

// Distance from (px, py) to the segment from (x0, y0) to (x1, y1).
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float length2 = dx * dx + dy * dy;
  // The place of the nearest point along the segment, 0 to 1. For (0, 0) to (10, 0) and the point
  // (13, 4) it is 1.3, clamped to 1, so the distance is 5, measured from the end. A segment of no
  // length uses its start and avoids dividing by zero.
  const float t = length2 > 0.0f ? Clamp01(((px - x0) * dx + (py - y0) * dy) / length2) : 0.0f;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

ChartCanvas::ChartCanvas(int width, int height, Colour background)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  // Sized from the members, which are at least 1, not from the parameters. The cast comes first so
  // that the product is not computed in int.
  rgba_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = background.r;
    rgba_[i + 1] = background.g;
    rgba_[i + 2] = background.b;
    // Opaque from the start; Blend changes only the three colour channels.
    rgba_[i + 3] = 255;
  }
}

ChartCanvas::Colour ChartCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Rows follow each other without padding: in a picture 100 wide, (3, 2) starts at byte (200 + 3)
  // * 4 = 812.
  const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2]};
}

void ChartCanvas::Blend(int x, int y, Colour colour, float coverage) {
  // Text relies on this test, as it does not clip its glyphs to the picture.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
  std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float a = Clamp01(coverage);
  // Moves each channel towards the colour by the coverage: 100 towards 200 at 0.25 gives 125.
  for (auto [channel, value] : {std::pair{0, colour.r}, {1, colour.g}, {2, colour.b}})
    p[channel] = static_cast<std::uint8_t>(std::lround(p[channel] + (value - p[channel]) * a));
}

template <class Coverage>
void ChartCanvas::Cover(float x0, float y0, float x1, float y1, Colour colour, Coverage coverage) {
  // Rounding outwards takes in pixels the box only touches: x from 1.2 to 3.5 covers columns 1 to
  // 3.
  const int left = std::max(0, static_cast<int>(std::floor(x0)));
  const int top = std::max(0, static_cast<int>(std::floor(y0)));
  const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
  const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) Blend(x, y, colour, coverage(x + 0.5f, y + 0.5f));
}

void ChartCanvas::Rectangle(float x0, float y0, float x1, float y1, Colour colour) {
  // The share of the pixel's square inside the rectangle, as overlap across times overlap down.
  // With x0 = 2.25, pixel 2 spans 2 to 3 and is covered 0.75 across.
  Cover(x0, y0, x1, y1, colour, [&](float px, float py) {
    const float across = Clamp01(std::min(px + 0.5f, x1) - std::max(px - 0.5f, x0));
    const float down = Clamp01(std::min(py + 0.5f, y1) - std::max(py - 0.5f, y0));
    return across * down;
  });
}

void ChartCanvas::Line(float x0, float y0, float x1, float y1, float thickness, Colour colour) {
  const float half = thickness * 0.5f;
  // Coverage reaches 0 at half + 0.5 from the segment, so a margin of half + 1 holds the whole
  // soft edge.
  Cover(std::min(x0, x1) - half - 1, std::min(y0, y1) - half - 1, std::max(x0, x1) + half + 1,
        std::max(y0, y1) + half + 1, colour, [&](float px, float py) {
          // Falls from 1 to 0 over one pixel: at thickness 2 it is 1 at distance 0.5, 0.5 at
          // distance 1 and 0 at 1.5.
          return Clamp01(half + 0.5f - SegmentDistance(px, py, x0, y0, x1, y1));
        });
}

void ChartCanvas::Disc(float x, float y, float radius, Colour colour) {
  Cover(x - radius - 1, y - radius - 1, x + radius + 1, y + radius + 1, colour,
        [&](float px, float py) { return Clamp01(radius + 0.5f - std::hypot(px - x, py - y)); });
}

float ChartCanvas::TextWidth(std::string_view text, float size) {
  const engine::ui::Font& font = engine::ui::Fonts::Get().Regular();
  float width = 0.0f;
  // DecodeUtf8 moves `i` past the character it reads. The sum has to match how Text moves its pen,
  // or centred and right-aligned text is misplaced.
  for (std::size_t i = 0; i < text.size();)
    width += font.GetGlyph(engine::DecodeUtf8(text, i)).advance * size;
  return width;
}

void ChartCanvas::Text(std::string_view text, float x, float y, float size, Colour colour,
                       Align align) {
  const engine::ui::Font& font = engine::ui::Fonts::Get().Regular();
  const float width = TextWidth(text, size);
  // Alignment only moves the start: for x = 100 and a width of 40 the pen starts at 100, 80 or 60.
  float pen = align == Align::Left ? x : align == Align::Centre ? x - width * 0.5f : x - width;
  std::vector<unsigned char> coverage;
  for (std::size_t i = 0; i < text.size();) {
    const engine::ui::Glyph& glyph = font.GetGlyph(engine::DecodeUtf8(text, i));
    const float left = pen;
    // The pen moves before the glyph can be skipped, so an invisible one such as a space still
    // takes up its width.
    pen += glyph.advance * size;
    const stbtt_fontinfo* reader = glyph.face ? glyph.face->Reader() : nullptr;
    if (!glyph.visible || reader == nullptr) continue;
    // Outlines drawn at the text's size, with the pen's fraction of a pixel kept.
    const float scale = size / glyph.face->UnitsPerLine();
    const float shiftX = left - std::floor(left), shiftY = y - std::floor(y);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(reader, glyph.index, scale, scale, shiftX, shiftY, &x0, &y0,
                                    &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) continue;
    // Refills the one buffer with zeros at this glyph's size, so nothing of the previous glyph
    // remains.
    coverage.assign(static_cast<std::size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmapSubpixel(reader, coverage.data(), w, h, w, scale, scale, shiftX, shiftY,
                                  glyph.index);
    // The whole part of the pen position goes here and the fraction went into the shift: a pen at
    // 10.3 gives origin 10 and shift 0.3. The box offsets are relative to that origin on the
    // baseline.
    const int originX = static_cast<int>(std::floor(left)) + x0;
    const int originY = static_cast<int>(std::floor(y)) + y0;
    for (int row = 0; row < h; ++row)
      for (int column = 0; column < w; ++column)
        Blend(originX + column, originY + row, colour,
              coverage[static_cast<std::size_t>(row) * w + column] / 255.0f);
  }
}

bool ChartCanvas::WritePng(const std::filesystem::path& path, std::string& error) const {
  return engine::Screenshot::WritePng(path, width_, height_, rgba_, error);
}

}  // namespace app
