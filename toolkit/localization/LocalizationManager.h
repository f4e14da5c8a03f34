#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/assets/BoundEvent.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/DebugWidgets.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/utils/UniqueInstance.h"

namespace Varn::LumoToolkit::Localization {

/// The scene's locale: picks it from the device language when created (with autoSetLang)
/// and tells listeners after every change. The choice is not stored; it is made again at
/// every launch.
class LocalizationManager : public UniqueInstance<LocalizationManager> {
  ENGINE_TYPE(LocalizationManager)

 public:
  /// The locales, in order of preference; the first is the default.
  engine::Ref<LocalesList> localesList;
  /// Pick the locale from the device language when the singleton is created.
  bool autoSetLang = false;
  /// Raised after every locale change.
  engine::BoundEvent<> OnLangChanged;

  /// The locale in use; empty until a language is set, and while SetLanguage runs.
  const engine::Ref<LocaleDef>& CurrentLocale() const { return currentLocale; }

  /// Makes the first listed locale of `lang` current (of the device language for Unknown),
  /// else the default one with an information line, then raises OnLangChanged. Without any
  /// locale it logs the error "No locale defined", leaves no locale and raises nothing.
  void SetLanguage(engine::DeviceLanguage lang);
  /// Makes `locale` current, listed or not, then raises OnLangChanged.
  void TestLocale(engine::Ref<LocaleDef> locale);
  /// The text of `key` in the current locale (LocalizationUtils::Localize).
  std::string Localize(std::string_view key) const;
  /// The text of `key` used as a composite format ("{0}") over `args`. A text that does not
  /// fit the arguments, or asks for a width or precision above CompositeFormat::kMaxWidth, is
  /// returned unformatted, with a warning naming the key.
  template <class... Args>
  std::string LocalizeFormat(std::string_view key, const Args&... args) const {
    return LocalizeFormatArgs(key, fmt::make_format_args(args...));
  }
  std::string LocalizeFormatArgs(std::string_view key, fmt::format_args args) const;

  /// Draws the language strip (a label and one button per locale) with the debug GUI's
  /// widgets; call it from the GUI's drawing step, inside a window.
  void DrawDebug(engine::DebugWidgets& gui);

 protected:
  void AwakeInstance() override;

 private:
  engine::Ref<LocaleDef> currentLocale;
  bool showDebug = false;
};

}  // namespace Varn::LumoToolkit::Localization
