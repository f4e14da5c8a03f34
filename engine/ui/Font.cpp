#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Utf8.h"

namespace engine::ui {
namespace {

// Scripts of the languages the localisation can ship with this font: Latin (Western,
// Central and Eastern European, Turkish, Baltic, Romanian, Vietnamese), Greek and Cyrillic
// (Russian, Ukrainian, Belarusian, Bulgarian, Serbian). DejaVu Sans has no CJK or Thai, and
// Arabic and Hebrew would need shaping and bidirectional layout that this text does not do.
constexpr char32_t kRanges[][2] = {
    {0x0020, 0x024F},  // Basic Latin, Latin-1, Latin Extended-A and -B
    {0x0300, 0x036F},  // combining diacritical marks
    {0x0370, 0x03FF},  // Greek and Coptic
    {0x0400, 0x052F},  // Cyrillic and Cyrillic Supplement
    {0x1E00, 0x1EFF},  // Latin Extended Additional (Vietnamese)
    {0x2000, 0x206F},  // General Punctuation
    {0x20A0, 0x20CF},  // currency symbols
    {0x2100, 0x214F},  // letterlike symbols (№, ™)
    {0x2190, 0x21FF},  // arrows
    {0x25A0, 0x25FF},  // geometric shapes: the replacement box
    {0x2713, 0x2717},  // check and cross marks
};
constexpr char32_t kLastCodepoint = 0x2717;
constexpr char32_t kBoxCodepoint = 0x25A1;  // WHITE SQUARE

// The baseline sits on the first whole pixel below the ascent of a 64-pixel line, as a share
// of the line: a little headroom above the tallest accents, the same at every size.
constexpr float kBaselinePixels = 64.0f;

// The stand-in of a face without a file: every character an empty box this wide.
constexpr float kStandInAdvance = 0.6f;

// Characters the session has logged as missing (see Services): each is named once.
struct LoggedMissingGlyphs {
  std::unordered_set<char32_t> logged;
};

std::unordered_set<char32_t>& LoggedMissing() {
  return Services::Of<LoggedMissingGlyphs>().logged;
}

}  // namespace

Font::Font(std::string name, const std::string& path) : name_(std::move(name)) {
  Load(path);
  AddGlyphs();
}

Font::~Font() = default;

void Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font file missing: " + path + "; texts are measured with fixed-width boxes");
    return;
  }
  file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto reader = std::make_unique<stbtt_fontinfo>();
  const int offset = file_.empty() ? -1 : stbtt_GetFontOffsetForIndex(file_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(reader.get(), file_.data(), offset)) {
    Log::Error("Font file unreadable: " + path + "; texts are measured with fixed-width boxes");
    std::vector<unsigned char>().swap(file_);
    return;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(reader.get(), &ascent, &descent, &gap);
  if (ascent - descent <= 0) {
    Log::Error("Font file has no line height: " + path +
               "; texts are measured with fixed-width boxes");
    std::vector<unsigned char>().swap(file_);
    return;
  }
  unitsPerLine_ = static_cast<float>(ascent - descent);
  ascent_ = std::floor(static_cast<float>(ascent) * kBaselinePixels / unitsPerLine_ + 1.0f) /
            kBaselinePixels;
  reader_ = std::move(reader);
}

void Font::AddGlyphs() {
  standIn_.face = this;
  standIn_.advance = kStandInAdvance;
  byCodepoint_.assign(kLastCodepoint + 1, 0);
  if (!reader_) return;
  const float perUnit = 1.0f / unitsPerLine_;
  for (const auto& range : kRanges) {
    for (char32_t c = range[0]; c <= range[1]; ++c) {
      const int index = stbtt_FindGlyphIndex(reader_.get(), static_cast<int>(c));
      if (index == 0) continue;
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(reader_.get(), index, &advance, &bearing);
      Glyph glyph;
      glyph.face = this;
      glyph.index = index;
      glyph.advance = static_cast<float>(advance) * perUnit;
      glyph.visible = !stbtt_IsGlyphEmpty(reader_.get(), index);
      glyphs_.push_back(glyph);
      byCodepoint_[c] = static_cast<std::uint16_t>(glyphs_.size());
    }
  }
  if (const Glyph* box = Find(kBoxCodepoint)) box_ = box;
}

const Glyph* Font::Find(char32_t codepoint) const {
  if (codepoint >= byCodepoint_.size()) return nullptr;
  const std::uint16_t slot = byCodepoint_[codepoint];
  return slot ? &glyphs_[slot - 1] : nullptr;
}

const Glyph& Font::GetGlyph(char32_t codepoint) const {
  if (codepoint != kInvalidCodepoint) {
    if (const Glyph* glyph = Find(codepoint)) return *glyph;
    if (LoggedMissing().insert(codepoint).second) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
      Log::Warning("Font " + name_ + " has no glyph for " + hex + "; drawing a box");
    }
  }
  return *box_;
}

}  // namespace engine::ui
