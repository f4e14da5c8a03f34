#include "engine/assets/Json.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

// Depth of the deepest array or object, scanning the raw text (strings skipped).
bool WithinDepth(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

void WriteNumber(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) {
    out += "null";
    return;
  }
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  out += text;
  // Keep a fraction or exponent so the value reads back as a floating-point number.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void WriteIndent(std::string& out, int indent, int level) {
  out += '\n';
  out.append(static_cast<std::size_t>(indent * level), ' ');
}

void Write(const Json& value, std::string& out, int indent, int level) {
  switch (value.type()) {
    case Json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        if (indent >= 0) WriteIndent(out, indent, level + 1);
        out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += indent >= 0 ? ": " : ":";
        Write(member, out, indent, level + 1);
      }
      if (indent >= 0) WriteIndent(out, indent, level);
      out += '}';
      return;
    }
    case Json::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        if (indent >= 0) WriteIndent(out, indent, level + 1);
        Write(element, out, indent, level + 1);
      }
      if (indent >= 0) WriteIndent(out, indent, level);
      out += ']';
      return;
    }
    case Json::value_t::number_float:
      WriteNumber(value.get<double>(), out);
      return;
    default:
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

}  // namespace

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  if (!WithinDepth(text, kMaxJsonDepth)) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string what = e.what();
    if (const auto close = what.find("] ");
        what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    error = std::move(what);
    return false;
  }
}

std::string WriteJsonText(const Json& value, int indent) {
  std::string out;
  Write(value, out, indent, 0);
  return out;
}

Json JsonFromFloat(float value) {
  if (!std::isfinite(value)) return Json(static_cast<double>(value));
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = static_cast<double>(value);
  if (ec == std::errc()) {
    double parsed = 0.0;
    auto [p, ec2] = std::from_chars(buffer, end, parsed);
    // The double nearest the float's shortest text prints as that text; keep it only when it
    // still reads back to the same float.
    if (ec2 == std::errc() && p == end && static_cast<float>(parsed) == value) shortest = parsed;
  }
  return Json(shortest);
}

const char* JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a binary value";
  }
}

std::string JsonPointerToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace engine
