#pragma once

#include <string>

#include "engine/math/Math.h"

struct ImFont;
struct ImFontGlyph;

namespace engine::ui {

/// One face of the font atlas (regular or bold), baked once at Fonts::kBakedSize pixels and
/// scaled to any size. Owned by Fonts.
class Font {
 public:
  Font(std::string name, ImFont* font) : name_(std::move(name)), font_(font) {}

  /// The name scene files use ("DejaVuSans", "DejaVuSans-Bold").
  const std::string& Name() const { return name_; }
  /// The glyph of `codepoint`; the replacement box for one the font lacks (logged once per
  /// code point) or for kInvalidCodepoint. Never null.
  const ImFontGlyph& Glyph(char32_t codepoint) const;
  /// Distance from a line's top to its baseline at `size` pixels.
  float Ascent(float size) const;
  /// Line height at `size` pixels before line spacing.
  float LineHeight(float size) const { return size; }
  /// The bold face of this family (itself when it is bold or there is none).
  const Font& Bold() const { return bold_ ? *bold_ : *this; }
  /// The debug GUI's font object, for backends.
  ImFont* ImGuiFont() const { return font_; }

 private:
  friend class Fonts;
  std::string name_;
  ImFont* font_;
  const Font* bold_ = nullptr;
};

}  // namespace engine::ui
