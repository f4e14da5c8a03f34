#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine::ui {

class Font;

/// Where lines sit in a text's rect.
enum class TextAlignment : std::int32_t {
  TOP_LEFT,
  TOP,
  TOP_RIGHT,
  LEFT,
  CENTER,
  RIGHT,
  BOTTOM_LEFT,
  BOTTOM,
  BOTTOM_RIGHT,
};

/// One character to lay out with its inline style.
struct StyledChar {
  char32_t codepoint = 0;
  /// Pixel size from a size tag; 0 takes the text's size.
  float size = 0.0f;
  /// Packed colour from a colour tag (0xAABBGGRR); used when `colored`.
  std::uint32_t color = 0;
  bool colored = false;
  bool bold = false;
  bool italic = false;
};

/// Everything besides the characters that decides a layout.
struct TextSettings {
  const Font* font = nullptr;
  /// Canvas units (pixels of the reference resolution).
  float size = 40.0f;
  TextAlignment alignment = TextAlignment::TOP_LEFT;
  /// Multiplies the line height.
  float lineSpacing = 1.0f;
  /// Breaks lines at the rect's width (at spaces, else inside a word).
  bool wrap = true;
  /// Keeps lines below the rect's bottom; otherwise they are left out.
  bool overflowVertically = false;
  /// Picks the largest whole size in [minSize, maxSize] that fits the rect.
  bool bestFit = false;
  float minSize = 10.0f;
  float maxSize = 40.0f;
  /// Canvas units added after each character.
  float characterSpacing = 0.0f;
  bool operator==(const TextSettings&) const = default;
};

}  // namespace engine::ui
