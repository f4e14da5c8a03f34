// Content checks of the locales, run by `puffball --validate`: a list that would show markers
// in place of texts, and keys that some locale of a list lacks.

#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/assets/ContentChecks.h"
#include "toolkit/localization/LocalesList.h"

namespace Varn::LumoToolkit::Localization {
namespace {

std::string LocaleName(const LocaleDef& locale) {
  const std::string language(engine::DeviceLanguageName(locale.language));
  return locale.Path().empty() ? language : fmt::format("{} ({})", language, locale.Path());
}

void CheckLocalesList(const LocalesList& list, engine::CheckReport& report) {
  if (list.locales.empty()) {
    report.Add("/locales", "no locale defined: every text would show #####");
    return;
  }
  // Every key any locale of the list has: a key one locale lacks shows as "#key#" there.
  std::set<std::string> all;
  for (std::size_t i = 0; i < list.locales.size(); ++i) {
    const LocaleDef* locale = list.locales[i].TryGet();
    if (!locale) {
      report.Add(fmt::format("/locales/{}", i), "this entry holds no locale");
      continue;
    }
    for (const auto& [key, text] : locale->keys) all.insert(key);
  }
  for (std::size_t i = 0; i < list.locales.size(); ++i) {
    const LocaleDef* locale = list.locales[i].TryGet();
    if (!locale) continue;
    std::string missing;
    int count = 0;
    for (const std::string& key : all) {
      if (locale->keys.ContainsKey(key)) continue;
      missing += count++ == 0 ? "" : ", ";
      missing += key;
    }
    if (count > 0)
      report.Add(fmt::format("/locales/{}", i),
                 fmt::format("locale {} lacks {} key{} other locales have: {}", LocaleName(*locale),
                             count, count == 1 ? "" : "s", missing));
  }
}

const bool kLocalesListChecked = engine::ContentChecks::Add<LocalesList>(CheckLocalesList);

}  // namespace
}  // namespace Varn::LumoToolkit::Localization
