/*
 * Turns a locale name, or the three environment settings that may hold one, into a DeviceLanguage,
 * and a DeviceLanguage into its text name. A locale name loses its codeset and modifier, then its
 * first subtag is looked up in a fixed table; Chinese goes on to its later subtags for the
 * variant. Nothing here keeps state, and a name that matches nothing comes back as Unknown.
 */
#include "engine/platform/DeviceLanguage.h"

#include <cctype>
#include <string>

namespace engine {
namespace {

// clang-format off
constexpr std::string_view kNames[kDeviceLanguageCount] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian",
    "Catalan", "Chinese", "Czech", "Danish", "Dutch",
    "English", "Estonian", "Faroese", "Finnish", "French",
    "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian",
    "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish",
    "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Unknown",
};
// clang-format on

struct CodeEntry {
  std::string_view code;
  DeviceLanguage language;
};

// ISO 639 codes, with the withdrawn ones old systems still set (iw, in, sh). Chinese is
// handled apart: its variant depends on the script or territory.
constexpr CodeEntry kCodes[] = {
    {"af", DeviceLanguage::Afrikaans},     {"ar", DeviceLanguage::Arabic},
    {"eu", DeviceLanguage::Basque},        {"be", DeviceLanguage::Belarusian},
    {"bg", DeviceLanguage::Bulgarian},     {"ca", DeviceLanguage::Catalan},
    {"cs", DeviceLanguage::Czech},         {"da", DeviceLanguage::Danish},
    {"nl", DeviceLanguage::Dutch},         {"en", DeviceLanguage::English},
    {"et", DeviceLanguage::Estonian},      {"fo", DeviceLanguage::Faroese},
    {"fi", DeviceLanguage::Finnish},       {"fr", DeviceLanguage::French},
    {"de", DeviceLanguage::German},        {"el", DeviceLanguage::Greek},
    {"he", DeviceLanguage::Hebrew},        {"iw", DeviceLanguage::Hebrew},
    {"hu", DeviceLanguage::Hungarian},     {"is", DeviceLanguage::Icelandic},
    {"id", DeviceLanguage::Indonesian},    {"in", DeviceLanguage::Indonesian},
    {"it", DeviceLanguage::Italian},       {"ja", DeviceLanguage::Japanese},
    {"ko", DeviceLanguage::Korean},        {"lv", DeviceLanguage::Latvian},
    {"lt", DeviceLanguage::Lithuanian},    {"nb", DeviceLanguage::Norwegian},
    {"nn", DeviceLanguage::Norwegian},     {"no", DeviceLanguage::Norwegian},
    {"pl", DeviceLanguage::Polish},        {"pt", DeviceLanguage::Portuguese},
    {"ro", DeviceLanguage::Romanian},      {"ru", DeviceLanguage::Russian},
    {"sr", DeviceLanguage::SerboCroatian}, {"hr", DeviceLanguage::SerboCroatian},
    {"bs", DeviceLanguage::SerboCroatian}, {"sh", DeviceLanguage::SerboCroatian},
    {"sk", DeviceLanguage::Slovak},        {"sl", DeviceLanguage::Slovenian},
    {"es", DeviceLanguage::Spanish},       {"sv", DeviceLanguage::Swedish},
    {"th", DeviceLanguage::Thai},          {"tr", DeviceLanguage::Turkish},
    {"uk", DeviceLanguage::Ukrainian},     {"vi", DeviceLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, so a char above 0x7f has to pass
  // through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Both forms are accepted: POSIX names use '_' (pt_BR), language tags use '-' (pt-BR).
bool IsSeparator(char c) {
  return c == '_' || c == '-';
}

// `rest` is what follows "zh": subtags such as "_CN", "_Hant", "-Hans-CN".
DeviceLanguage ChineseVariant(std::string_view rest) {
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the separator
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string tag = Lower(rest.substr(0, end));
    // The first subtag that matches decides, so "zh-Hant-CN" is traditional: "hant" returns before
    // "cn" is looked at.
    if (tag == "hans" || tag == "cn" || tag == "sg") return DeviceLanguage::ChineseSimplified;
    if (tag == "hant" || tag == "tw" || tag == "hk") return DeviceLanguage::ChineseTraditional;
    // Leaves `rest` empty or starting at the next separator, which the remove_prefix(1) above
    // relies on.
    rest.remove_prefix(end);
  }
  return DeviceLanguage::Chinese;
}

}  // namespace

std::string_view DeviceLanguageName(DeviceLanguage language) {
  const int index = static_cast<int>(language);
  // A value cast from an integer can lie outside the enumeration; it gets the last name,
  // "Unknown", instead of a read past the table.
  if (index < 0 || index >= kDeviceLanguageCount) return kNames[kDeviceLanguageCount - 1];
  // kNames follows the order of the enumeration, so a value is its own index: Japanese is 22 and
  // kNames[22] is "Japanese". A new language must take the same place in both.
  return kNames[index];
}

DeviceLanguage DeviceLanguageFromLocale(std::string_view locale) {
  // The codeset and modifier say nothing about the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  // Case matters here, and the codeset is already gone, so "C.UTF-8" is caught as "C".
  if (locale.empty() || locale == "C" || locale == "POSIX") return DeviceLanguage::Unknown;
  std::size_t end = 0;
  while (end < locale.size() && !IsSeparator(locale[end])) ++end;
  const std::string code = Lower(locale.substr(0, end));
  // `end` is still at the separator, so "zh_TW" passes on "_TW" and a bare "zh" passes on an empty
  // view.
  if (code == "zh") return ChineseVariant(locale.substr(end));
  for (const CodeEntry& entry : kCodes)
    if (entry.code == code) return entry.language;
  return DeviceLanguage::Unknown;
}

DeviceLanguage DeviceLanguageFromEnvironment(const char* lcAll, const char* lcMessages,
                                             const char* lang) {
  // The first set value decides even when it maps to nothing: "C" in `lcAll` with "fr_FR" in
  // `lang` gives Unknown, not French.
  for (const char* value : {lcAll, lcMessages, lang})
    if (value && *value) return DeviceLanguageFromLocale(value);
  return DeviceLanguage::Unknown;
}

}  // namespace engine
