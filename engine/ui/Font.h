#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

struct stbtt_fontinfo;

namespace engine::ui {

class Font;

/// One character of a face, measured from the font file. Sizes are in line heights: multiply
/// by a text's size (canvas units) to get canvas units.
struct Glyph {
  /// The face it belongs to.
  const Font* face = nullptr;
  /// Glyph index in the font file (0 for a face without a file).
  int index = 0;
  /// Pen advance to the next character, line heights.
  float advance = 0.0f;
  /// Whether it has ink (a space has none).
  bool visible = false;
};

/// One face (regular or bold) read from a TrueType file: glyph metrics for every character
/// the UI's scripts use, for layout with no window, and the outlines the glyph atlas draws
/// from. A text's size is its line height (the font's ascent to descent). Owned by Fonts.
class Font {
 public:
  /// Reads `path`; a missing or unreadable file leaves a face that measures every character
  /// as a fixed-width empty box, with one error logged.
  Font(std::string name, const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The name scene files use ("DejaVuSans", "DejaVuSans-Bold").
  const std::string& Name() const { return name_; }
  /// Whether the face has `codepoint` among the UI's scripts.
  bool HasGlyph(char32_t codepoint) const { return Find(codepoint) != nullptr; }
  /// The glyph of `codepoint`; the replacement box for one the face lacks (logged once per
  /// code point) or for kInvalidCodepoint. Never null.
  const Glyph& GetGlyph(char32_t codepoint) const;
  /// Distance from a line's top to its baseline at `size` canvas units.
  float Ascent(float size) const { return ascent_ * size; }
  /// Line height at `size` canvas units before line spacing.
  float LineHeight(float size) const { return size; }
  /// The bold face of this family (itself when it is bold or there is none).
  const Font& Bold() const { return bold_ ? *bold_ : *this; }

  /// The font file's reader, for drawing outlines; null when the face has no file.
  const stbtt_fontinfo* Reader() const { return reader_.get(); }
  /// Font units per line height (ascent minus descent); 1 without a file.
  float UnitsPerLine() const { return unitsPerLine_; }

 private:
  friend class Fonts;
  const Glyph* Find(char32_t codepoint) const;
  void Load(const std::string& path);
  void AddGlyphs();

  std::string name_;
  std::vector<unsigned char> file_;
  std::unique_ptr<stbtt_fontinfo> reader_;
  float unitsPerLine_ = 1.0f;
  float ascent_ = 0.8f;
  std::vector<Glyph> glyphs_;
  /// Per code point up to the last of the UI's scripts: 1 + its index in glyphs_, 0 for none.
  std::vector<std::uint16_t> byCodepoint_;
  /// The fixed-width empty box of a face without a file.
  Glyph standIn_;
  const Glyph* box_ = &standIn_;
  const Font* bold_ = nullptr;
};

}  // namespace engine::ui
