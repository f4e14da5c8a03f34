#pragma once

#include <cstdint>
#include <vector>

namespace engine::ui {

/// What one texel of a Texture holds.
enum class TexelFormat : std::uint8_t {
  /// Four bytes: straight-alpha colour.
  Rgba8,
  /// One byte: distance to a glyph's edge, 128 on the edge and more inside (GlyphAtlas).
  Distance8,
};

/// Pixels a UI mesh samples, rows from the top. The renderer uploads it once per `id` (and
/// again when `version` grows). Owned by its sprite or by the glyph atlas.
struct Texture {
  /// Unique for the run; 0 is never used.
  std::uint32_t id = 0;
  /// Bumped whenever the pixels change.
  std::uint32_t version = 1;
  int width = 0;
  int height = 0;
  TexelFormat format = TexelFormat::Rgba8;
  /// Rows that texture coordinates are measured in, 0 for `height`: a texture that grows
  /// downwards keeps its coordinates by measuring them in its final height.
  int uvHeight = 0;
  /// width × height × 4 bytes, or empty when the pixels live elsewhere (see pixels()).
  std::vector<std::uint8_t> rgba;
  /// The first texel.
  const std::uint8_t* pixels() const { return external ? external : rgba.data(); }
  /// Texels owned by someone else (the glyph atlas), or null.
  const std::uint8_t* external = nullptr;

  /// Bytes per texel of `format`.
  int TexelBytes() const { return format == TexelFormat::Rgba8 ? 4 : 1; }
  /// A fresh id for a new texture.
  static std::uint32_t NextId();
};

}  // namespace engine::ui
