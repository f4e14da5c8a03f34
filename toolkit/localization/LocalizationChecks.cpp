// Content checks of the locales, run by `puffball --validate`: a locale for a language outside
// the language list, a list that would show markers in place of texts, keys that some locale
// of a list lacks, texts with characters the UI font atlas cannot draw (they would show as
// boxes), keys a scene's texts ask for that the default locale lacks, and counter formats that
// cannot show a number.

#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/assets/ContentChecks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizedText.h"
#include "toolkit/ui/UIIncrementableCounter.h"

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

void CheckLocaleGlyphs(const LocaleDef& locale, engine::CheckReport& report) {
  const engine::ui::Fonts& fonts = engine::ui::Fonts::Get();
  int index = 0;
  for (const auto& [key, text] : locale.keys) {
    std::string missing;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t start = i;
      const char32_t codepoint = engine::DecodeUtf8(text, i);
      if (codepoint == U'\n' || codepoint == U'\t') continue;
      // Screens write in both faces.
      if (fonts.Regular().HasGlyph(codepoint) && fonts.BoldFace().HasGlyph(codepoint)) continue;
      missing += missing.empty() ? "" : ", ";
      missing += fmt::format("U+{:04X} '{}'", static_cast<std::uint32_t>(codepoint),
                             text.substr(start, i - start));
    }
    if (!missing.empty())
      report.Add(
          fmt::format("/keys/values/{}", index),
          fmt::format("the text of '{}' uses characters the UI font lacks: {}", key, missing));
    ++index;
  }
}

// A language outside the list is never asked for: the locale could only be reached as the
// list's default, and its name in messages would read "Unknown".
void CheckLocaleLanguage(const LocaleDef& locale, engine::CheckReport& report) {
  const int language = static_cast<int>(locale.language);
  if (language >= 0 && language < engine::kDeviceLanguageCount) return;
  const auto last = static_cast<engine::DeviceLanguage>(engine::kDeviceLanguageCount - 1);
  report.Add("/language",
             fmt::format("{} is not in the language list (0 {} to {} {})", language,
                         engine::DeviceLanguageName(engine::DeviceLanguage{}),
                         engine::kDeviceLanguageCount - 1, engine::DeviceLanguageName(last)));
}

const bool kLocaleChecked = engine::ContentChecks::Add<LocaleDef>(CheckLocaleGlyphs);
const bool kLanguageChecked = engine::ContentChecks::Add<LocaleDef>(CheckLocaleLanguage);
const bool kLocalesListChecked = engine::ContentChecks::Add<LocalesList>(CheckLocalesList);

}  // namespace
}  // namespace Varn::LumoToolkit::Localization

namespace Varn::LumoToolkit::Localization {
namespace {

// The locales of the manager in the scene of `component`, or null.
const LocalesList* ScenesLocales(const engine::Component& component) {
  const auto* manager = component.Owner().GetScene().FindFirst<LocalizationManager>(true);
  return manager ? manager->localesList.TryGet() : nullptr;
}

// A key a scene's text asks for must be in the default locale of the scene's manager; without
// it the text shows "#key#" in every language.
void CheckKey(const engine::Component& text, const std::string& key, const char* field,
              engine::CheckReport& report) {
  if (key.empty()) return;
  const LocalesList* list = ScenesLocales(text);
  if (!list) return;
  const auto& locales = list->locales;
  if (locales.empty() || !locales.front()) return;
  if (!locales.front()->keys.ContainsKey(key))
    report.Add(field,
               fmt::format("no locale text for key '{}' in {}", key, LocaleName(*locales.front())));
}

// A counter passes its one number to its format: its own, or the text of its key in every
// locale the scene may pick.
void CheckCounter(const UI::UIIncrementableCounter& counter, engine::CheckReport& report) {
  if (counter.strFormat.empty()) return;
  if (!counter.localized) {
    const std::string problem = CompositeFormat::Problem(counter.strFormat, 1);
    if (!problem.empty())
      report.Add("/strFormat", "the format cannot show the counter's number: " + problem);
    return;
  }
  CheckKey(counter, counter.strFormat, "/strFormat", report);
  const LocalesList* list = ScenesLocales(counter);
  if (!list) return;
  for (const auto& ref : list->locales) {
    const LocaleDef* locale = ref.TryGet();
    std::string text;
    if (!locale || !locale->keys.TryGetValue(counter.strFormat, text)) continue;
    const std::string problem = CompositeFormat::Problem(text, 1);
    if (!problem.empty())
      report.Add("/strFormat",
                 fmt::format("the text of '{}' in {} cannot show the counter's number: {}",
                             counter.strFormat, LocaleName(*locale), problem));
  }
}

const bool kLocalizedTextChecked = engine::ContentChecks::Add<LocalizedText>(
    [](const LocalizedText& text, engine::CheckReport& report) {
      CheckKey(text, text.key, "/key", report);
    });

const bool kCounterChecked = engine::ContentChecks::Add<UI::UIIncrementableCounter>(CheckCounter);

}  // namespace
}  // namespace Varn::LumoToolkit::Localization
