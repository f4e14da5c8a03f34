#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "toolkit/localization/LocaleDef.h"

namespace Varn::LumoToolkit::Localization {

/// The one localisation look-up. Missing data never throws: it gives visible markers.
class LocalizationUtils {
 public:
  /// The text of `key` in `locale`: "" for an empty key, "#####" without a locale (none or
  /// destroyed), "#key#" when the locale lacks the key.
  static std::string Localize(const engine::Ref<LocaleDef>& locale, std::string_view key);

  LocalizationUtils() = delete;

 private:
  static constexpr std::string_view noLocale = "#####";
  static constexpr std::string_view empty = "";
};

}  // namespace Varn::LumoToolkit::Localization
