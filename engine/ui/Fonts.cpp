#include "engine/ui/Fonts.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// Scripts of the languages the localisation can ship with this font: Latin (Western,
// Central and Eastern European, Turkish, Baltic, Romanian, Vietnamese), Greek and Cyrillic
// (Russian, Ukrainian, Belarusian, Bulgarian, Serbian). DejaVu Sans has no CJK or Thai, and
// Arabic and Hebrew would need shaping and bidirectional layout that this text does not do.
const ImWchar kRanges[] = {
    0x0020, 0x024F,  // Basic Latin, Latin-1, Latin Extended-A and -B
    0x0300, 0x036F,  // combining diacritical marks
    0x0370, 0x03FF,  // Greek and Coptic
    0x0400, 0x052F,  // Cyrillic and Cyrillic Supplement
    0x1E00, 0x1EFF,  // Latin Extended Additional (Vietnamese)
    0x2000, 0x206F,  // General Punctuation
    0x20A0, 0x20CF,  // currency symbols
    0x2100, 0x214F,  // letterlike symbols (№, ™)
    0x2190, 0x21FF,  // arrows
    0x25A0, 0x25FF,  // geometric shapes: the replacement box
    0x2713, 0x2717,  // check and cross marks
    0,
};

constexpr char32_t kBoxCodepoint = 0x25A1;  // WHITE SQUARE

std::unordered_set<char32_t>& LoggedMissing() {
  static std::unordered_set<char32_t> logged;
  return logged;
}

ImFont* AddFace(ImFontAtlas& atlas, std::string_view file) {
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  config.PixelSnapH = false;
  const std::string path = std::string(Fonts::kFolder) + std::string(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Error("Font file missing: " + path + "; texts use the built-in fallback font");
    config.SizePixels = Fonts::kBakedSize;
    return atlas.AddFontDefault(&config);
  }
  return atlas.AddFontFromFileTTF(path.c_str(), Fonts::kBakedSize, &config, kRanges);
}

}  // namespace

const ImFontGlyph& Font::Glyph(char32_t codepoint) const {
  if (codepoint != kInvalidCodepoint && codepoint <= 0xFFFF) {
    if (const ImFontGlyph* glyph = font_->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)))
      return *glyph;
  }
  if (codepoint != kInvalidCodepoint && LoggedMissing().insert(codepoint).second) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
    Log::Warning("Font " + name_ + " has no glyph for " + hex + "; drawing a box");
  }
  if (const ImFontGlyph* box = font_->FindGlyphNoFallback(static_cast<ImWchar>(kBoxCodepoint)))
    return *box;
  return *font_->FallbackGlyph;
}

float Font::Ascent(float size) const {
  // The atlas offsets glyphs from a line's top by the rounded ascent.
  return std::round(font_->Ascent) * size / font_->FontSize;
}

Fonts& Fonts::Get() {
  static Fonts fonts;
  return fonts;
}

Fonts::Fonts() : atlas_(std::make_unique<ImFontAtlas>()) {
  atlas_->Flags |= ImFontAtlasFlags_NoMouseCursors;
  atlas_->TexDesiredWidth = 4096;
  ImFont* regular = AddFace(*atlas_, "DejaVuSans.ttf");
  ImFont* bold = AddFace(*atlas_, "DejaVuSans-Bold.ttf");
  if (!atlas_->Build()) Log::Error("The UI font atlas could not be built");
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
  texture_.id = Texture::NextId();
  texture_.width = width;
  texture_.height = height;
  texture_.external = pixels;
  whiteUv_ = Vec2(atlas_->TexUvWhitePixel.x, atlas_->TexUvWhitePixel.y);
  regular_ = std::make_unique<Font>(std::string(kRegular), regular);
  bold_ = std::make_unique<Font>(std::string(kBold), bold);
  regular_->bold_ = bold_.get();
}

Fonts::~Fonts() = default;

const Font* Fonts::Find(std::string_view name) const {
  if (name == kRegular) return regular_.get();
  if (name == kBold) return bold_.get();
  return nullptr;
}

}  // namespace engine::ui
