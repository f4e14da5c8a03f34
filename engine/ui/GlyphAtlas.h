#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/GlyphDistances.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

struct Glyph;

/// Where a drawn glyph's quad goes and what it samples.
struct AtlasGlyph {
  /// The quad's top-left and bottom-right corners from the pen on the baseline, line
  /// heights, x right and y down.
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  /// Texture coordinates of those corners.
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
};

/// The glyphs the UI has drawn, as signed distances to their outlines in one one-byte-per-
/// texel texture: one entry per glyph serves every size, sharp edges from a shader that
/// turns distance into coverage over one screen pixel. A glyph gets its place when a text's
/// mesh first shows it (cheap, and the same with or without a window); its texels are drawn
/// only when a renderer asks for them, so a run with no window holds none. The texture is
/// kWidth wide and grows downwards as glyphs arrive, up to kMaxHeight.
class GlyphAtlas {
 public:
  /// Texels per row.
  static constexpr int kWidth = 2048;
  /// The most rows the texture grows to.
  static constexpr int kMaxHeight = 2048;
  /// Texels per line height the outlines are sampled at.
  static constexpr float kLineTexels = 48.0f;
  /// Texels of distance kept around a glyph's ink.
  static constexpr int kPadding = 3;
  /// Texels past the ink a glyph's quad covers, room for the edge's antialiasing down to a
  /// quarter of kLineTexels per line on screen.
  static constexpr int kMargin = 2;
  /// Texel value on an outline.
  static constexpr int kEdgeValue = 128;
  /// Change of texel value per texel of distance (inside higher).
  static constexpr float kValuePerTexel = 127.0f / kPadding;

  /// An empty atlas whose texture has a fresh id and no texels.
  GlyphAtlas();

  /// The quad of a visible `glyph`, given a place on first use; null when the atlas is full
  /// (logged once) or the glyph has no ink or no outline.
  const AtlasGlyph* Place(const Glyph& glyph);
  /// Draws the glyphs placed since the last call into the texels, growing them as needed;
  /// bumps the texture's version when anything changed. The renderer calls it before it
  /// uploads the texture.
  void Rasterize();
  /// Distances to the outlines (TexelFormat::Distance8), coordinates measured in kMaxHeight
  /// rows. Empty until Rasterize.
  const Texture& GetTexture() const { return texture_; }
  /// Bytes of texels held.
  std::size_t Bytes() const { return texels_.size(); }
  /// Glyphs placed.
  int Count() const { return static_cast<int>(slots_.size()); }
  /// Rows the placed glyphs reach.
  int UsedRows() const { return shelfY_ + shelfHeight_; }

 private:
  struct Slot {
    const Glyph* glyph;
    int x, y;
    AtlasGlyph quad;
    DistanceCell cell;
  };

  std::vector<Slot> slots_;
  std::unordered_map<const Glyph*, std::uint32_t> placed_;
  std::size_t drawn_ = 0;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool fullLogged_ = false;
  std::vector<std::uint8_t> texels_;
  GlyphDistances distances_;
  Texture texture_;
};

}  // namespace engine::ui
