#include "engine/assets/FloatText.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

// Where the standard library has floating-point to_chars and from_chars they are used; the
// browser build's libc++ has them for integers only, so there the text is made from fmt's
// shortest digits and read with strtod.
#if defined(__cpp_lib_to_chars)

template <class T>
std::string Shortest(T value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

template <class T>
bool Parse(std::string_view text, T& value) {
  T parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

#else

template <class T>
std::string Shortest(T value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // fmt gives the shortest digits that read back, in a layout of its own choosing.
  std::string text = fmt::format("{}", value);
  std::string sign;
  if (text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  std::string digits;
  int exponent = 0;  // of the first digit
  if (const auto e = text.find('e'); e != std::string::npos) {
    digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    exponent = std::atoi(text.c_str() + e + 1);
  } else {
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string all = whole + (dot == std::string::npos ? "" : text.substr(dot + 1));
    const auto first = all.find_first_not_of('0');
    exponent = static_cast<int>(whole.size()) - 1 - static_cast<int>(first);
    digits = all.substr(first);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  const std::string scientific =
      digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") +
      fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  std::string fixed;
  if (exponent >= count - 1)
    fixed = fmt::format("{:.0f}", std::fabs(value));  // a whole number: its exact digits
  else if (exponent >= 0)
    fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

template <class T>
bool Parse(std::string_view text, T& value) {
  if (text.empty() || text.size() > 256) return false;
  const std::size_t start = text[0] == '-' ? 1 : 0;
  // strtod takes what from_chars refuses: leading space and '+', hex digits.
  if (start == text.size()) return false;
  const char lead = text[start];
  if (!(lead == '.' || (lead >= '0' && lead <= '9') || lead == 'i' || lead == 'I' || lead == 'n' ||
        lead == 'N'))
    return false;
  if (lead == '0' && start + 1 < text.size() && (text[start + 1] == 'x' || text[start + 1] == 'X'))
    return false;
  char buffer[257];
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  T parsed{};
  if constexpr (std::is_same_v<T, float>)
    parsed = std::strtof(buffer, &end);
  else
    parsed = std::strtod(buffer, &end);
  if (end != buffer + text.size()) return false;
  // Out of range: overflow, or underflow to zero; a subnormal result is a value all the same.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return false;
  value = parsed;
  return true;
}

#endif

}  // namespace

std::string ShortestText(double value) {
  return Shortest(value);
}

std::string ShortestText(float value) {
  return Shortest(value);
}

bool ParseFloat(std::string_view text, double& value) {
  return Parse(text, value);
}

bool ParseFloat(std::string_view text, float& value) {
  return Parse(text, value);
}

}  // namespace engine
