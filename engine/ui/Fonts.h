#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Services.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

/// The one font system of the UI: DejaVu Sans regular and bold, measured from their files
/// for the glyphs of every script the game's texts are written in (Latin with its extensions
/// including Vietnamese, Greek, Cyrillic, punctuation, currency, arrows and the check mark
/// and box shapes), and one glyph atlas both faces draw from at every size. Read on first
/// use without a window, so headless layout measures with exactly the metrics the window
/// draws with; the atlas holds texels only once a renderer draws. One per session (kept in
/// the current Services object); main thread only.
class Fonts {
 public:
  /// Name of the regular face, the default of every text.
  static constexpr std::string_view kRegular = "DejaVuSans";
  /// Name of the bold face.
  static constexpr std::string_view kBold = "DejaVuSans-Bold";
  /// Where the font files are read from (fonts-dejavu-core).
  static constexpr std::string_view kFolder = "/usr/share/fonts/truetype/dejavu/";

  /// The session's faces, read on first call.
  static Fonts& Get();
  ~Fonts();

  /// The face named `name`, or null when there is none.
  const Font* Find(std::string_view name) const;
  const Font& Regular() const { return *regular_; }
  const Font& BoldFace() const { return *bold_; }

  /// The glyph atlas every text's mesh samples.
  GlyphAtlas& Atlas() { return atlas_; }
  const Texture& GetTexture() const { return atlas_.GetTexture(); }

 private:
  friend class engine::Services;
  Fonts();
  std::unique_ptr<Font> regular_;
  std::unique_ptr<Font> bold_;
  GlyphAtlas atlas_;
};

}  // namespace engine::ui
