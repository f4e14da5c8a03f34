#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// `text` as it may be quoted in a message: cut to a few dozen characters, with an ellipsis.
std::string CutForMessage(std::string_view text);

/// Whole-number options, read as text by the command-line parser and converted after it, so
/// that a bad value gets a message a person would write ("--levels must be 1 or more",
/// "--frames: 'abc' is not a number") rather than the parser's.
class NumberOptions {
 public:
  /// Limits of a value: at least `min`; at most `max` when given (messages then give the
  /// whole range), else at most what the target holds.
  struct Range {
    std::uint64_t min = 0;
    std::optional<std::uint64_t> max;
  };

  /// Adds option `name` (a positional when `name` has no leading dash) taking a whole number
  /// in `range` into `target` (int, std::int64_t, std::uint64_t, or an optional of one).
  template <class Target>
  CLI::Option* Add(CLI::App& cli, const std::string& name, Target& target, Range range,
                   const std::string& help) {
    using T = typename Unwrapped<Target>::type;
    const bool shownMax = range.max.has_value();
    range.max = range.max.value_or(static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
    return AddEntry(cli, name, help, [&target, name, range, shownMax](const std::string& text) {
      std::string error;
      std::uint64_t value = 0;
      if (Convert(name, text, range, shownMax, value, error)) target = static_cast<T>(value);
      return error;
    });
  }

  /// Converts every value the command line gave; false with the message of the first bad one.
  bool ConvertAll(std::string& error) const;

 private:
  template <class T>
  struct Unwrapped {
    using type = T;
  };
  template <class T>
  struct Unwrapped<std::optional<T>> {
    using type = T;
  };

  struct Entry {
    std::string text;
    CLI::Option* option = nullptr;
    std::function<std::string(const std::string&)> convert;
  };

  CLI::Option* AddEntry(CLI::App& cli, const std::string& name, const std::string& help,
                        std::function<std::string(const std::string&)> convert);
  // Reads `text` into `value` within `range`; false with the message in `error`. `shownMax`:
  // the range's top is the option's own limit, not just the target's.
  static bool Convert(const std::string& name, const std::string& text, Range range, bool shownMax,
                      std::uint64_t& value, std::string& error);

  std::deque<Entry> entries_;  // stable addresses: the parser writes into them
};

}  // namespace app
