#include "engine/assets/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FloatText.h"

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

// Builds the document as the library's reader does (a repeated member keeps its first place
// and takes the last value), but in time linear in the text: the library's ordered objects
// look for a repeated name on every insert, which makes an object of n members cost n² steps.
// Small objects are searched directly; larger ones keep a name index while they are open.
class LinearBuilder {
 public:
  explicit LinearBuilder(Json& root) : root_(root) {}

  bool null() { return Add(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Add(Json(value)) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Add(Json(value)) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)) != nullptr; }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    return Add(Json(value)) != nullptr;
  }
  bool string(Json::string_t& value) { return Add(Json(std::move(value))) != nullptr; }
  bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(Json::string_t& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    error_ = error.what();
    return false;
  }

  const std::string& Error() const { return error_; }

 private:
  // Objects up to this size are searched member by member for a repeated name.
  static constexpr std::size_t kIndexFrom = 16;

  struct Container {
    Json* value;
    std::unordered_map<std::string, std::size_t> index;
  };

  bool Open(Json container) {
    Json* added = Add(std::move(container));
    if (!added) return false;
    open_.push_back(Container{added, {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  // Places `value` where the text has it: the document, the next element, or the member named
  // by the last key. Only the innermost open container grows, so the pointers to the outer
  // ones stay valid.
  Json* Add(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Container& top = open_.back();
    if (top.value->is_array()) {
      auto& elements = top.value->get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    auto& members = top.value->get_ref<Json::object_t&>();
    if (const std::size_t at = Find(top, members); at < members.size()) {
      (members.begin() + static_cast<std::ptrdiff_t>(at))->second = std::move(value);
      return &(members.begin() + static_cast<std::ptrdiff_t>(at))->second;
    }
    if (!top.index.empty() || members.size() == kIndexFrom) {
      if (top.index.empty())
        for (std::size_t i = 0; i < members.size(); ++i)
          top.index.emplace((members.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
      top.index.emplace(key_, members.size());
    }
    members.emplace_back(std::move(key_), std::move(value));
    return &members.back().second;
  }

  // The position of the member named key_ in `members`; members.size() when there is none.
  std::size_t Find(const Container& top, const Json::object_t& members) const {
    if (!top.index.empty()) {
      const auto it = top.index.find(key_);
      return it == top.index.end() ? members.size() : it->second;
    }
    std::size_t i = 0;
    for (const auto& member : members) {
      if (member.first == key_) return i;
      ++i;
    }
    return members.size();
  }

  Json& root_;
  std::vector<Container> open_;
  std::string key_;
  std::string error_;
};

void WriteNumber(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const std::string text = ShortestText(value);
  out += text;
  // Keep a fraction or exponent so the value reads back as a floating-point number.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

template <class I>
void WriteInteger(I value, std::string& out) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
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
        AppendJsonString(key, out);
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
    case Json::value_t::number_integer:
      WriteInteger(value.get<std::int64_t>(), out);
      return;
    case Json::value_t::number_unsigned:
      WriteInteger(value.get<std::uint64_t>(), out);
      return;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::string:
      AppendJsonString(value.get_ref<const std::string&>(), out);
      return;
    default:
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

}  // namespace

// Printable ASCII without quotes or backslashes is written as it is, which is what the library's
// writer gives it; anything else goes through that writer.
void AppendJsonString(const std::string& text, std::string& out) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
      out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
  }
  out += '"';
  out += text;
  out += '"';
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  if (!WithinDepth(text, kMaxJsonDepth)) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  std::string what;
  try {
    Json parsed;
    LinearBuilder builder(parsed);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
      out = std::move(parsed);
      return true;
    }
    what = builder.Error();
  } catch (const Json::exception& e) {
    what = e.what();
  }
  // Drop the library's "[json.exception.parse_error.101] " prefix.
  if (const auto close = what.find("] ");
      what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  error = std::move(what);
  return false;
}

std::string WriteJsonText(const Json& value, int indent) {
  std::string out;
  Write(value, out, indent, 0);
  return out;
}

Json JsonFromFloat(float value) {
  if (!std::isfinite(value)) return Json(static_cast<double>(value));
  double shortest = static_cast<double>(value);
  double parsed = 0.0;
  // The double nearest the float's shortest text prints as that text; keep it only when it
  // still reads back to the same float.
  if (ParseFloat(ShortestText(value), parsed) && static_cast<float>(parsed) == value)
    shortest = parsed;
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
