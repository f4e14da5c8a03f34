#pragma once

#include <cstdint>
#include <vector>

namespace engine::ui {

/// Pixels a UI mesh samples: RGBA8, rows from the top. The renderer uploads it once per
/// `id` (and again when `version` grows). Owned by its sprite or by the font atlas.
struct Texture {
  /// Unique for the run; 0 is never used.
  std::uint32_t id = 0;
  /// Bumped whenever the pixels change.
  std::uint32_t version = 1;
  int width = 0;
  int height = 0;
  /// width × height × 4 bytes, or empty when the pixels live elsewhere (see pixels()).
  std::vector<std::uint8_t> rgba;
  /// The first pixel, RGBA8.
  const std::uint8_t* pixels() const { return external ? external : rgba.data(); }
  /// Pixels owned by someone else (the font atlas), or null.
  const std::uint8_t* external = nullptr;

  /// A fresh id for a new texture.
  static std::uint32_t NextId();
};

}  // namespace engine::ui
