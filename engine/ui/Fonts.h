#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/Texture.h"

struct ImFontAtlas;

namespace engine::ui {

/// The one font system of the UI: DejaVu Sans regular and bold in one font atlas, with the
/// glyphs of every script the game's texts are written in (Latin with its extensions
/// including Vietnamese, Greek, Cyrillic, punctuation, currency, arrows and the check mark
/// and box shapes). Built on first use without a window, so headless layout measures with
/// exactly the metrics the window draws with. Process-wide; main thread only.
class Fonts {
 public:
  /// Pixel size the glyphs are baked at; other sizes scale it.
  static constexpr float kBakedSize = 64.0f;
  /// Name of the regular face, the default of every text.
  static constexpr std::string_view kRegular = "DejaVuSans";
  /// Name of the bold face.
  static constexpr std::string_view kBold = "DejaVuSans-Bold";
  /// Where the font files are read from (fonts-dejavu-core).
  static constexpr std::string_view kFolder = "/usr/share/fonts/truetype/dejavu/";

  /// The atlas, built on first call.
  static Fonts& Get();
  ~Fonts();

  /// The face named `name`, or null when there is none.
  const Font* Find(std::string_view name) const;
  const Font& Regular() const { return *regular_; }
  const Font& BoldFace() const { return *bold_; }

  /// The atlas pixels (RGBA8, white with the glyphs' coverage in alpha); the renderer
  /// uploads them once.
  const Texture& GetTexture() const { return texture_; }
  /// Texture coordinate of a fully covered texel, for solid shapes drawn with the atlas.
  Vec2 WhiteUv() const { return whiteUv_; }
  /// The debug GUI's atlas, so the window's GUI shares these fonts (do not rebuild it).
  ImFontAtlas* Atlas() const { return atlas_.get(); }

 private:
  Fonts();
  std::unique_ptr<ImFontAtlas> atlas_;
  std::unique_ptr<Font> regular_;
  std::unique_ptr<Font> bold_;
  Texture texture_;
  Vec2 whiteUv_{0.0f};
};

}  // namespace engine::ui
