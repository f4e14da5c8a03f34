#include "app/ChartCanvas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Utf8.h"

namespace app {
namespace {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

// Distance from (px, py) to the segment from (x0, y0) to (x1, y1).
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float length2 = dx * dx + dy * dy;
  const float t = length2 > 0.0f ? Clamp01(((px - x0) * dx + (py - y0) * dy) / length2) : 0.0f;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// How much of the texel row or column span [a, b) lies in texel `i`'s [i, i + 1).
float Overlap(float a, float b, int i) {
  return std::max(0.0f,
                  std::min(b, static_cast<float>(i + 1)) - std::max(a, static_cast<float>(i)));
}

}  // namespace

ChartCanvas::ChartCanvas(int width, int height, Colour background)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  rgba_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = background.r;
    rgba_[i + 1] = background.g;
    rgba_[i + 2] = background.b;
    rgba_[i + 3] = 255;
  }
}

ChartCanvas::Colour ChartCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2]};
}

void ChartCanvas::Blend(int x, int y, Colour colour, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
  std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float a = Clamp01(coverage);
  for (auto [channel, value] : {std::pair{0, colour.r}, {1, colour.g}, {2, colour.b}})
    p[channel] = static_cast<std::uint8_t>(std::lround(p[channel] + (value - p[channel]) * a));
}

template <class Coverage>
void ChartCanvas::Cover(float x0, float y0, float x1, float y1, Colour colour, Coverage coverage) {
  const int left = std::max(0, static_cast<int>(std::floor(x0)));
  const int top = std::max(0, static_cast<int>(std::floor(y0)));
  const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
  const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) Blend(x, y, colour, coverage(x + 0.5f, y + 0.5f));
}

void ChartCanvas::Rectangle(float x0, float y0, float x1, float y1, Colour colour) {
  Cover(x0, y0, x1, y1, colour, [&](float px, float py) {
    const float across = Clamp01(std::min(px + 0.5f, x1) - std::max(px - 0.5f, x0));
    const float down = Clamp01(std::min(py + 0.5f, y1) - std::max(py - 0.5f, y0));
    return across * down;
  });
}

void ChartCanvas::Line(float x0, float y0, float x1, float y1, float thickness, Colour colour) {
  const float half = thickness * 0.5f;
  Cover(std::min(x0, x1) - half - 1, std::min(y0, y1) - half - 1, std::max(x0, x1) + half + 1,
        std::max(y0, y1) + half + 1, colour, [&](float px, float py) {
          return Clamp01(half + 0.5f - SegmentDistance(px, py, x0, y0, x1, y1));
        });
}

void ChartCanvas::Disc(float x, float y, float radius, Colour colour) {
  Cover(x - radius - 1, y - radius - 1, x + radius + 1, y + radius + 1, colour,
        [&](float px, float py) { return Clamp01(radius + 0.5f - std::hypot(px - x, py - y)); });
}

float ChartCanvas::TextWidth(std::string_view text, float size) {
  const engine::ui::Font& font = engine::ui::Fonts::Get().Regular();
  const float scale = size / engine::ui::Fonts::kBakedSize;
  float width = 0.0f;
  for (std::size_t i = 0; i < text.size();)
    width += font.Glyph(engine::ui::DecodeUtf8(text, i)).AdvanceX * scale;
  return width;
}

void ChartCanvas::Text(std::string_view text, float x, float y, float size, Colour colour,
                       Align align) {
  const engine::ui::Fonts& fonts = engine::ui::Fonts::Get();
  const engine::ui::Font& font = fonts.Regular();
  const engine::ui::Texture& atlas = fonts.GetTexture();
  const std::uint8_t* texels = atlas.pixels();
  const float scale = size / engine::ui::Fonts::kBakedSize;
  const float width = TextWidth(text, size);
  float pen = align == Align::Left ? x : align == Align::Centre ? x - width * 0.5f : x - width;
  const float top = y - font.Ascent(size);
  for (std::size_t i = 0; i < text.size();) {
    const ImFontGlyph& glyph = font.Glyph(engine::ui::DecodeUtf8(text, i));
    const float gx0 = pen + glyph.X0 * scale, gx1 = pen + glyph.X1 * scale;
    const float gy0 = top + glyph.Y0 * scale, gy1 = top + glyph.Y1 * scale;
    pen += glyph.AdvanceX * scale;
    if (!glyph.Visible || gx1 <= gx0 || gy1 <= gy0) continue;
    // Texels per picture pixel, across and down.
    const float tx = (glyph.U1 - glyph.U0) * atlas.width / (gx1 - gx0);
    const float ty = (glyph.V1 - glyph.V0) * atlas.height / (gy1 - gy0);
    Cover(gx0, gy0, gx1, gy1, colour, [&](float px, float py) {
      // The texels under this pixel, averaged (a box filter down from the baked size).
      const float u0 = glyph.U0 * atlas.width + (std::max(px - 0.5f, gx0) - gx0) * tx;
      const float u1 = glyph.U0 * atlas.width + (std::min(px + 0.5f, gx1) - gx0) * tx;
      const float v0 = glyph.V0 * atlas.height + (std::max(py - 0.5f, gy0) - gy0) * ty;
      const float v1 = glyph.V0 * atlas.height + (std::min(py + 0.5f, gy1) - gy0) * ty;
      float sum = 0.0f;
      for (int row = static_cast<int>(v0); row < static_cast<int>(std::ceil(v1)); ++row) {
        if (row < 0 || row >= atlas.height) continue;
        const float down = Overlap(v0, v1, row);
        for (int column = static_cast<int>(u0); column < static_cast<int>(std::ceil(u1));
             ++column) {
          if (column < 0 || column >= atlas.width) continue;
          const std::size_t at = (static_cast<std::size_t>(row) * atlas.width + column) * 4 + 3;
          sum += texels[at] / 255.0f * down * Overlap(u0, u1, column);
        }
      }
      return sum / (tx * ty);
    });
  }
}

bool ChartCanvas::WritePng(const std::filesystem::path& path, std::string& error) const {
  return engine::Screenshot::WritePng(path, width_, height_, rgba_, error);
}

}  // namespace app
