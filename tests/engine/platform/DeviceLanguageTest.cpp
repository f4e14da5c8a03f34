/*
 * Checks how a language is found from locale names and environment variables, and that App lets a
 * set language override it. DeviceLanguageFromLocale interprets one name, and
 * DeviceLanguageFromEnvironment decides which of three values to interpret. Both take their input
 * as arguments, so their tables need no change to the process; only the last test sets real
 * variables and goes through App.
 */
#include "engine/platform/DeviceLanguage.h"

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::DeviceLanguage;

// The stored integer of each value is part of the locale assets' format.
constexpr const char* kNamesInOrder[] = {"Afrikaans",
                                         "Arabic",
                                         "Basque",
                                         "Belarusian",
                                         "Bulgarian",
                                         "Catalan",
                                         "Chinese",
                                         "Czech",
                                         "Danish",
                                         "Dutch",
                                         "English",
                                         "Estonian",
                                         "Faroese",
                                         "Finnish",
                                         "French",
                                         "German",
                                         "Greek",
                                         "Hebrew",
                                         "Hungarian",
                                         "Icelandic",
                                         "Indonesian",
                                         "Italian",
                                         "Japanese",
                                         "Korean",
                                         "Latvian",
                                         "Lithuanian",
                                         "Norwegian",
                                         "Polish",
                                         "Portuguese",
                                         "Romanian",
                                         "Russian",
                                         "SerboCroatian",
                                         "Slovak",
                                         "Slovenian",
                                         "Spanish",
                                         "Swedish",
                                         "Thai",
                                         "Turkish",
                                         "Ukrainian",
                                         "Vietnamese",
                                         "ChineseSimplified",
                                         "ChineseTraditional",
                                         "Unknown"};

// Ties each integer to its name. A language inserted or moved in the middle would shift the values
// after it and change the meaning of stored numbers, so kNamesInOrder must follow the enum's order
// exactly.
TEST(DeviceLanguage, ValuesAndNames) {
  static_assert(std::size(kNamesInOrder) == engine::kDeviceLanguageCount);
  // These fixed points fail the build, not just the test. The 43 names take the values 0 to 42,
  // with Unknown last.
  static_assert(static_cast<int>(DeviceLanguage::SerboCroatian) == 31);
  static_assert(static_cast<int>(DeviceLanguage::ChineseTraditional) == 41);
  static_assert(static_cast<int>(DeviceLanguage::Unknown) == 42);
  for (int i = 0; i < engine::kDeviceLanguageCount; ++i)
    EXPECT_EQ(engine::DeviceLanguageName(static_cast<DeviceLanguage>(i)), kNamesInOrder[i]) << i;
  // Integers on either side of the valid range must give "Unknown" and not index past the names.
  EXPECT_EQ(engine::DeviceLanguageName(static_cast<DeviceLanguage>(99)), "Unknown");
  EXPECT_EQ(engine::DeviceLanguageName(static_cast<DeviceLanguage>(-1)), "Unknown");
}

// The code before the first separator decides, whatever its case, so "EN_gb" is English. It has to
// match as a whole: "english" and "_FR" are Unknown. Several codes may share a language, as nb, nn
// and no do for Norwegian.
TEST(DeviceLanguage, FromLocaleName) {
  const struct {
    const char* locale;
    // For Chinese the rest of the name matters too. CN, SG and Hans give the simplified form, TW,
    // HK and Hant the traditional one, and a bare "zh" plain Chinese. The script outranks the
    // region: "zh-Hans-HK" is simplified although "zh_HK" is traditional.
    DeviceLanguage expected;
  } cases[] = {
      {"fr_FR.UTF-8@euro", DeviceLanguage::French},
      {"en_US.UTF-8", DeviceLanguage::English},
      {"EN_gb", DeviceLanguage::English},
      {"de", DeviceLanguage::German},
      {"pt_BR.ISO-8859-1", DeviceLanguage::Portuguese},
      {"iw_IL", DeviceLanguage::Hebrew},
      {"zh_CN.GB2312", DeviceLanguage::ChineseSimplified},
      {"zh_SG", DeviceLanguage::ChineseSimplified},
      {"zh_Hans", DeviceLanguage::ChineseSimplified},
      {"zh-Hans-HK", DeviceLanguage::ChineseSimplified},
      {"zh_TW.Big5", DeviceLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", DeviceLanguage::ChineseTraditional},
      {"zh_Hant", DeviceLanguage::ChineseTraditional},
      {"zh", DeviceLanguage::Chinese},
      {"zh.UTF-8", DeviceLanguage::Chinese},
      {"nb_NO.UTF-8", DeviceLanguage::Norwegian},
      {"nn_NO", DeviceLanguage::Norwegian},
      {"no", DeviceLanguage::Norwegian},
      {"sr_RS@latin", DeviceLanguage::SerboCroatian},
      {"sr@latin", DeviceLanguage::SerboCroatian},
      {"hr_HR", DeviceLanguage::SerboCroatian},
      {"bs_BA", DeviceLanguage::SerboCroatian},
      {"C", DeviceLanguage::Unknown},
      {"C.UTF-8", DeviceLanguage::Unknown},
      {"POSIX", DeviceLanguage::Unknown},
      {"", DeviceLanguage::Unknown},
      {"eo", DeviceLanguage::Unknown},
      {"xx_YY.UTF-8", DeviceLanguage::Unknown},
      {"english", DeviceLanguage::Unknown},
      {"_FR", DeviceLanguage::Unknown},
  };
  // The quotes in the message keep the empty locale name visible when its row fails.
  for (const auto& c : cases)
    EXPECT_EQ(engine::DeviceLanguageFromLocale(c.locale), c.expected) << '"' << c.locale << '"';
}

// The order is LC_ALL, LC_MESSAGES, LANG, and null and empty both count as unset. With "", "de_DE"
// and "es_ES" the first is passed over, the second gives German and the third is not considered.
TEST(DeviceLanguage, FirstSetVariableDecides) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    DeviceLanguage expected;
  } cases[] = {
      {"fr_FR", "de_DE", "es_ES", DeviceLanguage::French},
      {"", "de_DE", "es_ES", DeviceLanguage::German},
      {nullptr, "", "es_ES.UTF-8", DeviceLanguage::Spanish},
      {nullptr, nullptr, "it", DeviceLanguage::Italian},
      // "C" is a locale, not an unset variable: it hides what comes after it.
      {"C", "de_DE", "es_ES", DeviceLanguage::Unknown},
      {nullptr, "POSIX", "es_ES", DeviceLanguage::Unknown},
      {nullptr, nullptr, nullptr, DeviceLanguage::Unknown},
      {"", "", "", DeviceLanguage::Unknown},
  };
  // Streaming a null char pointer is undefined behaviour, so the message puts the word "null" in
  // its place.
  for (const auto& c : cases)
    EXPECT_EQ(engine::DeviceLanguageFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "null") << " / " << (c.lcMessages ? c.lcMessages : "null") << " / "
        << (c.lang ? c.lang : "null");
}

TEST(DeviceLanguage, AppReadsEnvironmentUnlessOverridden) {
  // LC_ALL comes first in the order, so a value from the machine running the test would otherwise
  // decide the result.
  testing_support::ScopedEnv all("LC_ALL", nullptr);
  testing_support::ScopedEnv messages("LC_MESSAGES", "ja_JP.UTF-8");
  // A different language from LC_MESSAGES, so that Japanese below proves which of the two was
  // used.
  testing_support::ScopedEnv lang("LANG", "ko_KR.UTF-8");
  EXPECT_EQ(engine::App::DeviceLanguage(), DeviceLanguage::Japanese);
  engine::App::SetDeviceLanguage(DeviceLanguage::Thai);
  EXPECT_EQ(engine::App::DeviceLanguage(), DeviceLanguage::Thai);
  // An empty optional removes the override. The environment decides again, and Thai does not stay
  // set after this test.
  engine::App::SetDeviceLanguage(std::nullopt);
  EXPECT_EQ(engine::App::DeviceLanguage(), DeviceLanguage::Japanese);
}

}  // namespace
