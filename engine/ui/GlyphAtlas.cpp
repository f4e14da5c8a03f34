/*
 * Packs glyph cells left to right onto shelves, each as tall as its tallest cell, and draws them
 * later in batches. Place only reserves room and works out the quad; Rasterize then draws the
 * slots from drawn_ on, in the order they were placed. A slot keeps its position once given, so
 * quads stay valid as the texture grows.
 */
#include "engine/ui/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine::ui {
namespace {

// Empty texels between cells, so no cell's filtering reaches its neighbour.
constexpr int kGap = 1;
// The texture grows by doubling from this many rows.
constexpr int kFirstRows = 128;

}  // namespace

GlyphAtlas::GlyphAtlas() {
  texture_.id = Texture::NextId();
  texture_.format = TexelFormat::Distance8;
  // Coordinates are fractions of kMaxHeight, not of the current height, so growth does not change
  // them.
  texture_.uvHeight = kMaxHeight;
  texture_.version = 0;
  slots_.reserve(512);
  placed_.reserve(512);
}

// Glyphs are known by address, so they must not move while the atlas is used. The returned pointer
// leads into slots_ and holds until a later Place makes that vector reallocate.
const AtlasGlyph* GlyphAtlas::Place(const Glyph& glyph) {
  if (const auto found = placed_.find(&glyph); found != placed_.end())
    return &slots_[found->second].quad;
  const stbtt_fontinfo* reader = glyph.face ? glyph.face->Reader() : nullptr;
  if (!glyph.visible || !reader) return nullptr;
  const float scale = kLineTexels / glyph.face->UnitsPerLine();
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(reader, glyph.index, scale, scale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return nullptr;
  const int w = x1 - x0 + 2 * kPadding;
  const int h = y1 - y0 + 2 * kPadding;
  // At shelfX_ 2030 a 26-texel cell would end at 2056, past 2048, so it opens a new shelf below
  // this one's tallest cell.
  if (shelfX_ + w > kWidth) {
    shelfY_ += shelfHeight_ + kGap;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (w > kWidth || shelfY_ + h > kMaxHeight) {
    if (!fullLogged_)
      Log::Error("The UI's glyph atlas is full; characters not drawn before are left out");
    fullLogged_ = true;
    return nullptr;
  }
  Slot slot{&glyph, shelfX_, shelfY_, {}, {}};
  slot.cell.left = x0 - kPadding;
  slot.cell.top = y0 - kPadding;
  slot.cell.width = w;
  slot.cell.height = h;
  slot.cell.reach = static_cast<float>(kPadding);
  slot.cell.edge = kEdgeValue;
  slot.cell.valuePerTexel = kValuePerTexel;
  shelfX_ += w + kGap;
  shelfHeight_ = std::max(shelfHeight_, h);
  // The quad covers the ink and kMargin texels around it, in the cell's texel grid.
  const int inset = kPadding - kMargin;
  // Ink 20 texels wide has a 26-texel cell and a 24-texel quad, which is 0.5 line heights; the
  // inset of 1 makes the coordinates span the same 24 texels.
  AtlasGlyph& q = slot.quad;
  q.min = Vec2(static_cast<float>(x0 - kMargin), static_cast<float>(y0 - kMargin)) / kLineTexels;
  q.max = Vec2(static_cast<float>(x1 + kMargin), static_cast<float>(y1 + kMargin)) / kLineTexels;
  const Vec2 texels(static_cast<float>(kWidth), static_cast<float>(kMaxHeight));
  q.uvMin = Vec2(static_cast<float>(slot.x + inset), static_cast<float>(slot.y + inset)) / texels;
  q.uvMax =
      Vec2(static_cast<float>(slot.x + w - inset), static_cast<float>(slot.y + h - inset)) / texels;
  placed_.emplace(&glyph, static_cast<std::uint32_t>(slots_.size()));
  slots_.push_back(slot);
  return &slots_.back().quad;
}

void GlyphAtlas::Rasterize() {
  if (drawn_ == slots_.size()) return;
  // Doubling keeps reallocations few: 300 used rows take the height from 128 to 512.
  int rows = std::max(texture_.height, kFirstRows);
  while (rows < UsedRows()) rows *= 2;
  rows = std::min(rows, kMaxHeight);
  if (rows != texture_.height) {
    // Rows append below the ones drawn, which stay where they are.
    texels_.resize(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(rows), 0);
    texture_.width = kWidth;
    texture_.height = rows;
  }
  for (; drawn_ < slots_.size(); ++drawn_) {
    const Slot& slot = slots_[drawn_];
    const Font& face = *slot.glyph->face;
    DistanceCell cell = slot.cell;
    cell.width = std::min(cell.width, kWidth - slot.x);
    cell.height = std::min(cell.height, rows - slot.y);
    distances_.Draw(*face.Reader(), slot.glyph->index, kLineTexels / face.UnitsPerLine(), cell,
                    &texels_[static_cast<std::size_t>(slot.y) * kWidth + slot.x], kWidth);
  }
  // Set again after each batch because resize may have moved the texels.
  texture_.external = texels_.data();
  ++texture_.version;
}

}  // namespace engine::ui
