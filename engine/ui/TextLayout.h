#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/TextStyle.h"

namespace engine::ui {

struct Glyph;
class Mesh;

/// One character placed by a layout. Positions are from the rect's top-left corner, x right
/// and y down, canvas units.
struct PlacedGlyph {
  /// Null for a line break.
  const Glyph* glyph = nullptr;
  char32_t codepoint = 0;
  /// Pen position on the baseline (after alignment).
  Vec2 pen{0.0f};
  float advance = 0.0f;
  /// The character's size (its line height), canvas units.
  float size = 0.0f;
  std::uint32_t color = 0;
  bool colored = false;
  bool italic = false;
  bool bold = false;
  int line = 0;
};

/// One line of a layout.
struct TextLine {
  int first = 0;
  int count = 0;
  float width = 0.0f;
  /// Left end after alignment, from the rect's left.
  float left = 0.0f;
  /// Top of the line from the rect's top, canvas units.
  float top = 0.0f;
  float height = 0.0f;
  float ascent = 0.0f;
  bool shown = true;
};

/// Places styled characters in a rect: line breaks, wrapping, alignment, vertical
/// truncation and best fit. Keeps its buffers, so a warm layout allocates nothing.
class TextLayout {
 public:
  /// Lays `chars` out in a rect of `rectSize` canvas units.
  void Build(std::span<const StyledChar> chars, const TextSettings& settings, Vec2 rectSize);

  std::span<const PlacedGlyph> Glyphs() const { return glyphs_; }
  std::span<const TextLine> Lines() const { return lines_; }
  /// Width of the widest line and height of all lines, canvas units.
  Vec2 Size() const { return size_; }
  /// The size the text was laid out at (best fit's choice).
  float UsedSize() const { return usedSize_; }
  /// Where a caret before character `index` goes: its bottom on the line's baseline side,
  /// from the rect's top-left, x right and y down, and the line's height.
  Vec2 CaretPosition(int index, float& lineHeight) const;
  /// Adds the quads of the visible glyphs, in the rect-local space of a rect whose top-left
  /// corner is `topLeft` (y up), with `base` as the colour of untagged glyphs and
  /// `alpha` multiplying every glyph's.
  void AddQuads(Mesh& mesh, Vec2 topLeft, std::uint32_t base, float alpha) const;

  /// Number of layouts made by any text (for tests and benchmarks).
  static std::uint64_t BuildCount();

 private:
  void Place(std::span<const StyledChar> chars, const TextSettings& settings, float size,
             Vec2 rectSize);
  bool Fits(Vec2 rectSize, const TextSettings& settings) const;
  void Align(const TextSettings& settings, Vec2 rectSize);

  std::vector<PlacedGlyph> glyphs_;
  std::vector<TextLine> lines_;
  Vec2 size_{0.0f};
  float usedSize_ = 0.0f;
};

}  // namespace engine::ui
