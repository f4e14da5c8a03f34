/*
 * Splits text into code points, each stamped with the style in force where it stands. ParseText
 * scans once from left to right and offers the content of each bracket pair to ApplyTag, which
 * updates the open styles; a refused tag falls through and is decoded as ordinary text. The styles
 * live for one call, so a tag left open does not reach the next text.
 */
#include "engine/ui/RichTextParser.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Utf8.h"

namespace engine::ui {
namespace {

// Nesting limit for colours and for sizes; a 17th open one is refused and shows as text.
constexpr int kDepth = 16;

// Bold and italic need only a count. Colours and sizes are stacks whose top applies, so closing an
// inner colour brings back the outer one.
struct Styles {
  int bold = 0;
  int italic = 0;
  std::uint32_t colors[kDepth];
  int colorCount = 0;
  float sizes[kDepth];
  int sizeCount = 0;
};

bool ParseHexColor(std::string_view hex, std::uint32_t& packed) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
  if (error != std::errc() || end != hex.data() + hex.size()) return false;
  // Six digits mean opaque: #FF8000 becomes 0xFF8000FF here and 0xFF0080FF once packed.
  if (hex.size() == 7) value = (value << 8) | 0xFF;
  // RRGGBBAA to 0xAABBGGRR.
  packed = ((value >> 24) & 0xFF) | (((value >> 16) & 0xFF) << 8) | (((value >> 8) & 0xFF) << 16) |
           ((value & 0xFF) << 24);
  return true;
}

bool ParseSize(std::string_view text, float& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // Zero is refused because the layout reads a size of 0 as "none set".
  return error == std::errc() && end == text.data() + text.size() && size > 0.0f;
}

// Applies the tag `tag` (without its brackets); false when it is not one we know.
bool ApplyTag(std::string_view tag, Styles& s, std::vector<StyledChar>& out) {
  if (tag == "b") return ++s.bold, true;
  if (tag == "i") return ++s.italic, true;
  if (tag == "/b") return s.bold > 0 ? (--s.bold, true) : false;
  if (tag == "/i") return s.italic > 0 ? (--s.italic, true) : false;
  if (tag == "br") {
    out.push_back({U'\n'});
    return true;
  }
  if (tag == "/color") return s.colorCount > 0 ? (--s.colorCount, true) : false;
  if (tag == "/size") return s.sizeCount > 0 ? (--s.sizeCount, true) : false;
  if (tag.starts_with("color=") && s.colorCount < kDepth) {
    std::uint32_t packed = 0;
    if (!ParseHexColor(tag.substr(6), packed)) return false;
    s.colors[s.colorCount++] = packed;
    return true;
  }
  if (tag.starts_with("size=") && s.sizeCount < kDepth) {
    float size = 0.0f;
    if (!ParseSize(tag.substr(5), size)) return false;
    s.sizes[s.sizeCount++] = size;
    return true;
  }
  return false;
}

}  // namespace

void ParseText(std::string_view text, bool tags, std::vector<StyledChar>& out) {
  out.clear();
  Styles s;
  std::size_t i = 0;
  while (i < text.size()) {
    if (tags && text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      // After a refusal only the '<' is consumed, so a later tag still works: in "1 <2 <b>x" the
      // content "2 <b" is refused, then "<b>" is read.
      if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), s, out)) {
        i = close + 1;
        continue;
      }
    }
    StyledChar c;
    // Moves i past the character, which is what advances the loop.
    c.codepoint = DecodeUtf8(text, i);
    c.bold = s.bold > 0;
    c.italic = s.italic > 0;
    if (s.colorCount > 0) {
      c.colored = true;
      c.color = s.colors[s.colorCount - 1];
    }
    if (s.sizeCount > 0) c.size = s.sizes[s.sizeCount - 1];
    out.push_back(c);
  }
}

}  // namespace engine::ui
