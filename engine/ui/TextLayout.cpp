/*
 * Places styled characters as glyphs on lines, measured from the rect's top with y growing down.
 * Build chooses a font size, Place breaks the lines and computes their metrics, and Align then
 * shifts everything in place, so it must run exactly once after the last Place. glyphs_ holds one
 * entry per input character, line breaks included, which lets CaretPosition use a character index
 * directly. AddQuads turns the result into mesh quads with y growing up.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Mesh.h"

namespace engine::ui {
namespace {

// Shared by every layout; a best-fit build counts once, however many sizes it tries.
std::uint64_t buildCount = 0;
constexpr float kItalicSlant = 0.2f;

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

}  // namespace

std::uint64_t TextLayout::BuildCount() {
  return buildCount;
}

void TextLayout::Build(std::span<const StyledChar> chars, const TextSettings& settings,
                       Vec2 rectSize) {
  ++buildCount;
  if (!settings.bestFit) {
    Place(chars, settings, settings.size, rectSize);
  } else {
    // The largest whole size that fits; the smallest when none does.
    int lo = static_cast<int>(std::ceil(std::max(1.0f, settings.minSize)));
    // Never below lo, so a maximum under the minimum still leaves one size to try.
    int hi = static_cast<int>(std::floor(std::max(settings.maxSize, static_cast<float>(lo))));
    int best = lo;
    // Binary search, which relies on smaller sizes fitting whenever a larger one does. From 10 to
    // 40 it tries 25 first, then 33 if that fits or 17 if not.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      Place(chars, settings, static_cast<float>(mid), rectSize);
      if (Fits(rectSize, settings)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    // The last size tried may not be the best one, so the glyphs are placed again.
    Place(chars, settings, static_cast<float>(best), rectSize);
  }
  Align(settings, rectSize);
}

bool TextLayout::Fits(Vec2 rectSize, const TextSettings& settings) const {
  const float tolerance = 1e-3f;
  if (size_.y > rectSize.y + tolerance) return false;
  // Even wrapped, a line can be too wide: a single character wider than the rect stays on its
  // line.
  return settings.wrap
             ? std::all_of(lines_.begin(), lines_.end(),
                           [&](const TextLine& l) { return l.width <= rectSize.x + tolerance; })
             : size_.x <= rectSize.x + tolerance;
}

void TextLayout::Place(std::span<const StyledChar> chars, const TextSettings& settings, float size,
                       Vec2 rectSize) {
  usedSize_ = size;
  glyphs_.clear();
  lines_.clear();
  const Font& font = settings.font ? *settings.font : Fonts::Get().Regular();
  // There is at least one line even without characters, so an empty text is one line high and its
  // caret has a place.
  lines_.push_back({});
  float x = 0.0f;
  int lastSpace = -1;  // index in glyphs_ of the line's last space
  for (const StyledChar& c : chars) {
    // A size tag overrides the base size, so best fit scales only the characters without one.
    const float charSize = c.size > 0.0f ? c.size : size;
    TextLine* line = &lines_.back();
    if (c.codepoint == U'\n') {
      // The break keeps an entry, without a glyph, to hold its index; it belongs to the line it
      // ends.
      PlacedGlyph g;
      g.codepoint = c.codepoint;
      g.pen = Vec2(x, 0.0f);
      g.size = charSize;
      g.line = static_cast<int>(lines_.size() - 1);
      glyphs_.push_back(g);
      ++line->count;
      lines_.push_back({static_cast<int>(glyphs_.size()), 0});
      x = 0.0f;
      lastSpace = -1;
      continue;
    }
    const Font& face = c.bold ? font.Bold() : font;
    const char32_t shown = c.codepoint == U'\t' ? U' ' : c.codepoint;
    // Other control characters borrow the glyph of U+007F; a tab has already become a space.
    const Glyph& glyph = face.GetGlyph(shown < 0x20 ? U'\x7F' : shown);
    const float advance = glyph.advance * charSize + settings.characterSpacing;
    // A space never starts a new line but runs past the edge. Requiring a character on the line
    // first puts at least one on each, however narrow the rect.
    if (settings.wrap && line->count > 0 && !IsSpace(c.codepoint) && x + advance > rectSize.x) {
      // Break after the line's last space, carrying the word begun after it; a word longer
      // than the line breaks where it is.
      const int start = lastSpace >= line->first ? lastSpace + 1 : static_cast<int>(glyphs_.size());
      const int end = static_cast<int>(glyphs_.size());
      // With a width of 100 and advances of 25, "ab cd" breaks at d: c moves from 75 to 0, x drops
      // from 100 to 25, and d lands there. With no word to carry, the shift is x itself and the
      // new line starts at 0.
      const float shift = start < end ? glyphs_[start].pen.x : x;
      line->count = start - line->first;
      lines_.push_back({start, end - start});
      line = &lines_.back();
      for (int i = start; i < end; ++i) {
        glyphs_[i].pen.x -= shift;
        glyphs_[i].line = static_cast<int>(lines_.size() - 1);
      }
      x -= shift;
      // That space stayed on the line above, and the carried word contains none.
      lastSpace = -1;
    }
    PlacedGlyph g;
    g.glyph = &glyph;
    g.codepoint = c.codepoint;
    g.pen = Vec2(x, 0.0f);
    g.advance = advance;
    g.size = charSize;
    g.color = c.color;
    g.colored = c.colored;
    g.italic = c.italic;
    g.bold = c.bold;
    g.line = static_cast<int>(lines_.size() - 1);
    if (IsSpace(c.codepoint)) lastSpace = static_cast<int>(glyphs_.size());
    glyphs_.push_back(g);
    ++line->count;
    x += advance;
  }
  // Line metrics: the tallest character sets a line's height; trailing spaces take no width.
  float top = 0.0f;
  size_ = Vec2(0.0f);
  for (TextLine& line : lines_) {
    float tallest = 0.0f;
    float width = 0.0f;
    for (int i = line.first; i < line.first + line.count; ++i) {
      const PlacedGlyph& g = glyphs_[i];
      tallest = std::max(tallest, g.size);
      if (g.codepoint != U'\n' && !IsSpace(g.codepoint))
        width = g.pen.x + g.advance - settings.characterSpacing;  // no spacing after the last
    }
    // A line without characters, as after a final line break, takes the base size.
    if (tallest == 0.0f) tallest = size;
    line.height = tallest * settings.lineSpacing;
    line.ascent = font.Ascent(tallest);
    line.top = top;
    line.width = width;
    top += line.height;
    size_.x = std::max(size_.x, width);
  }
  size_.y = top;
  // A second pass, because the baseline depends on the tallest character of the whole line. Mixed
  // sizes on a line share it.
  for (PlacedGlyph& g : glyphs_) {
    const TextLine& line = lines_[g.line];
    g.pen.y = line.top + line.ascent;
  }
}

void TextLayout::Align(const TextSettings& settings, Vec2 rectSize) {
  // Relies on the alignment values running in rows of three, left to right and top to bottom: 5
  // gives 1 and 0.5, right and middle.
  const int a = static_cast<int>(settings.alignment);
  const float horizontal = (a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float vertical = (a / 3) * 0.5f;    // 0 top, 0.5 middle, 1 bottom
  // Lines below the rect's bottom are left out unless the text may overflow.
  float shownHeight = 0.0f;
  for (TextLine& line : lines_) {
    // In a rect 100 high with lines of 40, two lines show and the third, ending at 120, does not.
    line.shown = settings.overflowVertically || line.top + line.height <= rectSize.y + 1e-3f;
    if (line.shown) shownHeight = line.top + line.height;
  }
  // Only the shown lines are aligned: 80 shown in 100 moves down by 20 at the bottom. Overflowing
  // text gives a negative dy when centred and spills out at both ends.
  const float dy = (rectSize.y - shownHeight) * vertical;
  for (TextLine& line : lines_) {
    line.top += dy;
    line.left = (rectSize.x - line.width) * horizontal;
  }
  for (PlacedGlyph& g : glyphs_) g.pen += Vec2(lines_[g.line].left, dy);
}

Vec2 TextLayout::CaretPosition(int index, float& lineHeight) const {
  // Before the first Build there are no lines to measure.
  if (lines_.empty()) {
    lineHeight = usedSize_;
    return Vec2(0.0f, lineHeight);
  }
  index = std::clamp(index, 0, static_cast<int>(glyphs_.size()));
  if (index < static_cast<int>(glyphs_.size())) {
    const PlacedGlyph& g = glyphs_[index];
    const TextLine& line = lines_[g.line];
    lineHeight = line.height;
    // For a line break the pen is the end of the text before it, so the caret stays on the line
    // being ended.
    return Vec2(g.pen.x, line.top + line.height);
  }
  // After the last character: the end of its line, or the start of the line a final line
  // break opened.
  if (glyphs_.empty() || glyphs_.back().codepoint == U'\n') {
    // This line has no characters, so its left edge alone carries the alignment.
    const TextLine& line = lines_.back();
    lineHeight = line.height;
    return Vec2(line.left, line.top + line.height);
  }
  const PlacedGlyph& last = glyphs_.back();
  const TextLine& line = lines_[last.line];
  lineHeight = line.height;
  return Vec2(last.pen.x + last.advance, line.top + line.height);
}

void TextLayout::AddQuads(Mesh& mesh, Vec2 topLeft, std::uint32_t base, float alpha) const {
  GlyphAtlas& atlas = Fonts::Get().Atlas();
  for (const PlacedGlyph& g : glyphs_) {
    // Line breaks have no glyph, and lines cut off by Align are skipped here rather than removed,
    // so indices still hold for the caret.
    if (!g.glyph || !g.glyph->visible || !lines_[g.line].shown) continue;
    const AtlasGlyph* quad = atlas.Place(*g.glyph);
    if (!quad) continue;
    const float left = g.pen.x + quad->min.x * g.size;
    const float right = g.pen.x + quad->max.x * g.size;
    const float top = g.pen.y + quad->min.y * g.size;
    const float bottom = g.pen.y + quad->max.y * g.size;
    // The slant pivots on the baseline: an edge 30 above it moves right by 6, one 10 below it
    // moves left by 2.
    const float slantTop = g.italic ? (g.pen.y - top) * kItalicSlant : 0.0f;
    const float slantBottom = g.italic ? (g.pen.y - bottom) * kItalicSlant : 0.0f;
    std::uint32_t color = base;
    if (g.colored) {
      // The tag's alpha is scaled by the text's: 128 at 0.5 gives 64. An alpha above 1 could
      // overflow the byte.
      const float a = static_cast<float>(g.color >> 24) * alpha;
      color = (g.color & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::lround(a)) << 24);
    }
    // Corners run bottom left, bottom right, top right, top left, and the uvs must keep the same
    // order. Negating y turns the layout's downward axis into the mesh's upward one.
    const Vec2 corners[4] = {
        topLeft + Vec2(left + slantBottom, -bottom), topLeft + Vec2(right + slantBottom, -bottom),
        topLeft + Vec2(right + slantTop, -top), topLeft + Vec2(left + slantTop, -top)};
    const Vec2 uvs[4] = {Vec2(quad->uvMin.x, quad->uvMax.y), quad->uvMax,
                         Vec2(quad->uvMax.x, quad->uvMin.y), quad->uvMin};
    mesh.AddQuad(corners, uvs, color);
  }
}

}  // namespace engine::ui
