#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Stands for a byte sequence that is not UTF-8; drawn as the replacement box.
inline constexpr char32_t kInvalidCodepoint = 0xFFFD;

/// Decodes the code point at `text[i]` and moves `i` past it. Malformed, overlong or
/// surrogate sequences give kInvalidCodepoint and skip one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
/// Appends `codepoint` as UTF-8 to `out`.
void AppendUtf8(char32_t codepoint, std::string& out);
/// Number of code points in `text`.
int CodepointCount(std::string_view text);
/// Byte offset of code point `index` (clamped to the end).
std::size_t ByteOffset(std::string_view text, int index);

}  // namespace engine
