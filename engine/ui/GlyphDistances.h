#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

struct stbtt_fontinfo;

namespace engine::ui {

/// Where a glyph's distances go: a cell of texels and how distance maps to a texel's value.
struct DistanceCell {
  /// Top-left corner of the cell in texels from the glyph's origin on the baseline, y down.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  /// Texels of distance beyond which values saturate (0 outside, 255 inside).
  float reach = 3.0f;
  /// Value on the outline.
  int edge = 128;
  /// Change of value per texel of distance, inside higher.
  float valuePerTexel = 42.0f;
};

/// Draws the signed distance from each texel's centre to a glyph's outline: the outline is
/// cut into short straight segments, each segment updates only the texels within reach of it,
/// and a scan of each row's crossings gives inside or outside (the non-zero rule of TrueType
/// outlines). Its buffers are kept between glyphs.
class GlyphDistances {
 public:
  /// Draws glyph `index` of `reader` at `scale` texels per font unit into `out` (rows
  /// `stride` bytes apart), as `cell` says.
  void Draw(const stbtt_fontinfo& reader, int index, float scale, const DistanceCell& cell,
            std::uint8_t* out, int stride);

 private:
  struct Segment {
    Vec2 a;
    Vec2 b;
  };
  void Flatten(const stbtt_fontinfo& reader, int index, float scale, Vec2 origin);
  void Add(Vec2 a, Vec2 b) { segments_.push_back({a, b}); }

  std::vector<Segment> segments_;
  std::vector<float> nearest_;
  std::vector<std::pair<float, int>> crossings_;
};

}  // namespace engine::ui
