#pragma once

#include <string_view>

namespace engine {

/// The device's language. The integer values are stored in locale assets: never renumber.
enum class DeviceLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

/// Number of DeviceLanguage values (Unknown is the last).
inline constexpr int kDeviceLanguageCount = 43;

/// The value's text name ("SerboCroatian"); "Unknown" for values outside the enumeration.
std::string_view DeviceLanguageName(DeviceLanguage language);

/// The language of a POSIX locale name, `language[_territory][.codeset][@modifier]`
/// ("fr_FR.UTF-8@euro" gives French). "C", "POSIX", empty and unmapped names give Unknown.
DeviceLanguage DeviceLanguageFromLocale(std::string_view locale);

/// The language of the message locale chosen by POSIX rules: the first non-empty of `lcAll`,
/// `lcMessages`, `lang` decides (null counts as unset). Unknown when none is set.
DeviceLanguage DeviceLanguageFromEnvironment(const char* lcAll, const char* lcMessages,
                                             const char* lang);

}  // namespace engine
