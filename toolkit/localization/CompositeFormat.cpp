#include "toolkit/localization/CompositeFormat.h"

#include <cstdint>
#include <iterator>

#include <fmt/args.h>

namespace Varn::LumoToolkit::Localization {
namespace {

// Arguments counted in a format_args, and sample arguments given to the formatter, at most.
constexpr int kMaxArguments = 32;

bool IsAlign(char c) {
  return c == '<' || c == '>' || c == '^';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Bytes of the UTF-8 sequence that `lead` starts (1 for anything that is no lead byte).
std::size_t SequenceLength(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0) return 4;
  if (byte >= 0xE0) return 3;
  if (byte >= 0xC0) return 2;
  return 1;
}

// The digits at `at`, moved past; saturates far above any limit.
std::int64_t ReadNumber(std::string_view text, std::size_t& at) {
  std::int64_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at)
    value = value > 1'000'000'000'000 ? value : value * 10 + (text[at] - '0');
  return value;
}

// A field as written, cut when an authoring slip made it long.
std::string Quoted(std::string_view field) {
  constexpr std::size_t kShown = 24;
  if (field.size() <= kShown) return fmt::format("'{}'", field);
  return fmt::format("'{}…'", field.substr(0, kShown));
}

std::string Passed(int count) {
  if (count == 0) return "no argument is passed";
  if (count == 1) return "only {0} is passed";
  return fmt::format("only {{0}} to {{{}}} are passed", count - 1);
}

// The width and precision of a field's layout (what follows ':'); false with the reason
// when either is unbounded or above the limit.
bool CheckLayout(std::string_view field, std::string_view layout, std::string& reason) {
  if (layout.find('{') != std::string_view::npos) {
    reason = fmt::format("{} takes its width or precision from an argument, which has no limit",
                         Quoted(field));
    return false;
  }
  std::size_t at = 0;
  const std::size_t fill = layout.empty() ? 0 : SequenceLength(layout[0]);
  if (layout.size() > fill && IsAlign(layout[fill]))
    at = fill + 1;
  else if (!layout.empty() && IsAlign(layout[0]))
    at = 1;
  if (at < layout.size() && (layout[at] == '+' || layout[at] == '-' || layout[at] == ' ')) ++at;
  if (at < layout.size() && layout[at] == '#') ++at;
  if (at < layout.size() && layout[at] == '0') ++at;
  if (ReadNumber(layout, at) > CompositeFormat::kMaxWidth) {
    reason = fmt::format("{} asks for a width above {} characters", Quoted(field),
                         CompositeFormat::kMaxWidth);
    return false;
  }
  if (at < layout.size() && layout[at] == '.') {
    ++at;
    if (ReadNumber(layout, at) > CompositeFormat::kMaxWidth) {
      reason = fmt::format("{} asks for a precision above {}", Quoted(field),
                           CompositeFormat::kMaxWidth);
      return false;
    }
  }
  return true;
}

// Walks the fields of `format`; `argumentCount` below 0 leaves the argument numbers to the
// formatter. False with the reason at the first fault.
bool Scan(std::string_view format, int argumentCount, std::string& reason) {
  int next = 0;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        i += 2;
        continue;
      }
      reason = "a '}' is not part of a field: write '}}' for a brace";
      return false;
    }
    if (c != '{') {
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      i += 2;
      continue;
    }
    // The field's end, past the fields a width or precision may nest.
    std::size_t end = i + 1;
    for (int depth = 1; end < format.size(); ++end) {
      if (format[end] == '{') ++depth;
      if (format[end] == '}' && --depth == 0) break;
    }
    if (end >= format.size()) {
      reason = "a '{' is never closed: write '{{' for a brace";
      return false;
    }
    const std::string_view field = format.substr(i, end - i + 1);
    const std::string_view inner = format.substr(i + 1, end - i - 1);
    const std::size_t colon = inner.find(':');
    const std::string_view id = inner.substr(0, colon);
    std::int64_t index = next++;
    if (!id.empty()) {
      std::size_t at = 0;
      index = ReadNumber(id, at);
      if (at != id.size()) {
        reason = fmt::format("{} does not name an argument by its number ({{0}}, {{1}}, …)",
                             Quoted(field));
        return false;
      }
    }
    if (argumentCount >= 0 && index >= argumentCount) {
      reason = fmt::format("{} asks for argument {}, and {}", Quoted(field), index,
                           Passed(argumentCount));
      return false;
    }
    if (colon != std::string_view::npos && !CheckLayout(field, inner.substr(colon + 1), reason))
      return false;
    i = end + 1;
  }
  return true;
}

}  // namespace

std::string CompositeFormat::Problem(std::string_view format, int argumentCount) {
  std::string reason;
  if (!Scan(format, argumentCount, reason)) return reason;
  fmt::dynamic_format_arg_store<fmt::format_context> samples;
  for (int i = 0; i < argumentCount && i < kMaxArguments; ++i)
    samples.push_back(static_cast<std::int64_t>(0));
  try {
    (void)fmt::vformat(format, samples);
  } catch (const fmt::format_error& e) {
    return e.what();
  }
  return {};
}

bool CompositeFormat::TryFormat(std::string_view format, fmt::format_args args, std::string& out,
                                std::string& reason) {
  int count = 0;
  while (count < kMaxArguments && args.get(count)) ++count;
  if (!Scan(format, count, reason)) return false;
  const std::size_t kept = out.size();
  try {
    fmt::vformat_to(std::back_inserter(out), format, args);
  } catch (const fmt::format_error& e) {
    out.resize(kept);
    reason = e.what();
    return false;
  }
  return true;
}

}  // namespace Varn::LumoToolkit::Localization
