/*
 * Looks a key up in a locale's table and returns a visible marker when the locale or the entry is
 * absent.
 */
#include "toolkit/localization/LocalizationUtils.h"

namespace Varn::LumoToolkit::Localization {

std::string LocalizationUtils::Localize(const engine::Ref<LocaleDef>& locale,
                                        std::string_view key) {
  // Tested before the locale, so an empty key never yields the no-locale marker.
  if (key.empty()) return std::string(empty);
  const LocaleDef* def = locale.TryGet();
  if (!def) return std::string(noLocale);
  std::string text;
  if (def->keys.TryGetValue(std::string(key), text)) return text;
  text.reserve(key.size() + 2);
  text += '#';
  text += key;
  text += '#';
  return text;
}

}  // namespace Varn::LumoToolkit::Localization
