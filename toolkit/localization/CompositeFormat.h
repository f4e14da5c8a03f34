#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Varn::LumoToolkit::Localization {

/// Composite formats ("LEVEL {0}", "{0:>6}") checked before they are applied, so that a typo
/// in authored text gives a reason instead of an exception, and a field width cannot ask for
/// gigabytes. Arguments are numbered from {0}; `{}` takes the next one.
class CompositeFormat {
 public:
  /// Largest field width or precision a format may ask for, characters. Texts on a phone
  /// screen never need more.
  static constexpr int kMaxWidth = 64;

  /// What keeps `format` from being applied to `argumentCount` whole numbers ("" when
  /// nothing): a brace out of place, a field naming no argument or one beyond those passed, a
  /// width or precision above kMaxWidth or taken from an argument, or what the formatter
  /// itself refuses.
  static std::string Problem(std::string_view format, int argumentCount);

  /// Appends `format` applied to `args` to `out` and returns true; on a fault returns false
  /// with `out` as it was and the reason in `reason`. Allocates nothing beyond `out`'s growth
  /// when the format is sound.
  static bool TryFormat(std::string_view format, fmt::format_args args, std::string& out,
                        std::string& reason);

  CompositeFormat() = delete;
};

}  // namespace Varn::LumoToolkit::Localization
