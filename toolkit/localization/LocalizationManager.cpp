/*
 * Chooses the current locale from a list and looks texts up in it. A choice by language falls back
 * to the first usable entry, while a test sets a locale directly; both store the locale before
 * raising the change event. Lookups read that shared locale at call time, so texts fetched earlier
 * stay in the old language until their owners ask again.
 */
#include "toolkit/localization/LocalizationManager.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace Varn::LumoToolkit::Localization {
namespace {

// The first entry that still holds a locale: the list's default. A null entry in front is an
// authoring fault (`--validate` reports it); skipping it beats showing markers everywhere.
LocaleDef* DefaultLocale(const std::vector<engine::Ref<LocaleDef>>& locales) {
  for (const auto& locale : locales)
    if (locale) return locale.Get();
  return nullptr;
}

}  // namespace

void LocalizationManager::AwakeInstance() {
  // Without autoSetLang no locale is current until SetLanguage or TestLocale is called.
  if (autoSetLang) SetLanguage(engine::App::DeviceLanguage());
}

void LocalizationManager::SetLanguage(engine::DeviceLanguage lang) {
  // Cleared first so that a failed call leaves no stale locale, and so that the test after the
  // loop can tell whether a language matched.
  currentLocale = nullptr;
  const LocalesList* list = localesList.TryGet();
  LocaleDef* fallback = list ? DefaultLocale(list->locales) : nullptr;
  if (!fallback) {
    engine::Log::Error("No locale defined", this);
    return;
  }
  if (lang == engine::DeviceLanguage::Unknown) lang = engine::App::DeviceLanguage();
  // Null entries are skipped and the first match wins, so a later locale with the same language is
  // never picked here.
  for (const auto& locale : list->locales) {
    if (locale && locale->language == lang) {
      currentLocale = locale;
      break;
    }
  }
  if (!currentLocale) {
    currentLocale = fallback;
    std::string line = "No specific locale found for language";
    line += engine::DeviceLanguageName(lang);
    line += ". Using default : ";
    line += engine::DeviceLanguageName(fallback->language);
    engine::Log::Info(line, this);
  }
  // Raised last, so listeners that call Localize already read the new locale; it also fires when
  // the same locale is chosen again.
  OnLangChanged.Invoke();
}

void LocalizationManager::TestLocale(engine::Ref<LocaleDef> locale) {
  currentLocale = std::move(locale);
  OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) const {
  return LocalizationUtils::Localize(currentLocale, key);
}

std::string LocalizationManager::LocalizeFormatArgs(std::string_view key,
                                                    fmt::format_args args) const {
  std::string format = Localize(key);
  std::string text;
  std::string reason;
  // With the argument 7, "LEVEL {0}" gives "LEVEL 7", while "LEVEL {1}" fails and is returned with
  // its braces showing.
  if (CompositeFormat::TryFormat(format, args, text, reason)) return text;
  engine::Log::Warning(fmt::format("Locale key {0} does not match the required format", key), this);
  return format;
}

void LocalizationManager::DrawDebug(engine::DebugWidgets& gui) {
  const LocalesList* list = localesList.TryGet();
  gui.BeginBox();
  gui.Label("Lang :");
  if (list) {
    for (std::size_t i = 0; i < list->locales.size(); ++i) {
      const LocaleDef* locale = list->locales[i].TryGet();
      if (!locale) continue;
      gui.SameLine();
      // The press selects by language, not by entry: of two locales sharing a language, either
      // button makes the first listed one current.
      if (gui.Button(locale->languageCode, currentLocale == locale, static_cast<int>(i)))
        SetLanguage(locale->language);
    }
  }
  gui.EndBox();
}

}  // namespace Varn::LumoToolkit::Localization

ENGINE_FIELDS(Varn::LumoToolkit::Localization::LocalizationManager, engine::Component) {
  using Varn::LumoToolkit::Localization::LocalizationManager;
  t.Field("localesList", &LocalizationManager::localesList);
  t.Field("autoSetLang", &LocalizationManager::autoSetLang);
  t.Field("OnLangChanged", &LocalizationManager::OnLangChanged);
  t.Field("showDebug", &LocalizationManager::showDebug);
}
