/*
 * Checks how texts are looked up, how a locale is chosen and how locale files are validated. The
 * first tests build locales in memory, give them to a manager and watch its current locale, its
 * texts, its change callback and the log. One test then loads the shipped locales through an asset
 * database. The last two feed JSON texts to the asset validator and compare its whole report. A
 * missing key shows as #key# and a missing locale as #####, so gaps are visible on screen.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/Validate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace toolkit_tests {
namespace {

using engine::DeviceLanguage;
using engine::LogLevel;
using Varn::LumoToolkit::Localization::LocaleDef;
using Varn::LumoToolkit::Localization::LocalesList;
using Varn::LumoToolkit::Localization::LocalizationManager;
using Varn::LumoToolkit::Localization::LocalizationUtils;

// The caller owns the result. Lists and managers in these tests are given the bare pointer, so the
// locale has to be kept alive while they use it.
std::unique_ptr<LocaleDef> MakeLocale(DeviceLanguage language, const std::string& code,
                                      std::vector<std::pair<std::string, std::string>> texts) {
  auto locale = std::make_unique<LocaleDef>();
  locale->language = language;
  locale->languageCode = code;
  for (auto& [key, text] : texts) locale->keys.Add(key, text);
  return locale;
}

// A manager on its own object, with the given locales in list order.
struct ManagerFixture {
  engine::Runtime runtime;
  LocalesList list;
  // Keeps the listed locales alive. Moving the vector in does not move the locales themselves, so
  // pointers to them stay valid.
  std::vector<std::unique_ptr<LocaleDef>> owned;
  LocalizationManager* manager = nullptr;
  int changes = 0;

  // The holder is created inactive so that the manager has its list, its flag and the change
  // callback before it starts. With autoSetLang on, it picks a language when the holder is
  // activated, and by then the list must be there.
  explicit ManagerFixture(std::vector<std::unique_ptr<LocaleDef>> locales, bool autoSet = false,
                          DeviceLanguage device = DeviceLanguage::Unknown)
      : owned(std::move(locales)) {
    // The device language is set through a static call, so each fixture sets it anew, Unknown
    // included, and takes nothing over from an earlier test.
    engine::App::SetDeviceLanguage(device);
    for (const auto& locale : owned) list.locales.emplace_back(locale.get());
    auto* holder = engine::SceneObject::Create("Localization", nullptr, false);
    manager = holder->Add<LocalizationManager>();
    manager->localesList = &list;
    manager->autoSetLang = autoSet;
    // The callback holds the fixture's address, so a fixture has to stay where it was built.
    manager->OnLangChanged.Add([this] { ++changes; });
    holder->SetActive(true);
  }
};

// Two locales share French, so the codes FR and FR2 tell which of them was chosen. English comes
// first and thus serves as the default.
std::vector<std::unique_ptr<LocaleDef>> ThreeLocales() {
  std::vector<std::unique_ptr<LocaleDef>> locales;
  locales.push_back(MakeLocale(DeviceLanguage::English, "EN", {{"play", "PLAY"}}));
  locales.push_back(MakeLocale(DeviceLanguage::French, "FR", {{"play", "JOUER"}}));
  locales.push_back(MakeLocale(DeviceLanguage::French, "FR2", {{"play", "JOUER 2"}}));
  return locales;
}

TEST(LocalizationUtils, LookUpGivesTextOrVisibleMarkers) {
  auto locale = MakeLocale(DeviceLanguage::English, "EN", {{"menu.play", "PLAY"}});
  auto bare = MakeLocale(DeviceLanguage::English, "EN", {});
  auto doomed = MakeLocale(DeviceLanguage::English, "EN", {{"menu.play", "PLAY"}});
  // The handle is made while the locale lives and then loses its target. Looking up through it
  // must give the same marker as having no locale at all.
  const engine::Ref<LocaleDef> destroyed(doomed.get());
  doomed.reset();

  struct Case {
    const char* what;
    engine::Ref<LocaleDef> locale;
    std::string key;
    std::string expected;
  };
  // An empty key gives an empty text even without a locale, so that test comes before the one for
  // the locale. Keys are matched by exact case.
  const Case cases[] = {
      {"present key", locale.get(), "menu.play", "PLAY"},
      {"missing key", locale.get(), "menu.quit", "#menu.quit#"},
      {"key differing in case", locale.get(), "Menu.Play", "#Menu.Play#"},
      {"empty dictionary", bare.get(), "menu.play", "#menu.play#"},
      {"no locale", nullptr, "menu.play", "#####"},
      {"destroyed locale", destroyed, "menu.play", "#####"},
      {"empty key", locale.get(), "", ""},
      {"empty key without a locale", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LocalizationUtils::Localize(c.locale, c.key), c.expected);
  }
}

TEST(LocalizationManager, ChoosesTheFirstLocaleOfTheLanguageOrTheDefault) {
  struct Case {
    const char* what;
    DeviceLanguage asked;
    DeviceLanguage device;
    std::string expectedCode;
    std::string infoLine;  // empty: no information line
  };
  // The first row asks for French on a German device, so the language asked for wins. Unknown is
  // replaced by the device's language before the search. In the third row the device is French, so
  // falling back to the device would give FR; the expected EN shows that the default is the first
  // locale in the list.
  const Case cases[] = {
      {"listed language, earlier of two", DeviceLanguage::French, DeviceLanguage::German, "FR", ""},
      {"Unknown takes the device's", DeviceLanguage::Unknown, DeviceLanguage::French, "FR", ""},
      {"unlisted language", DeviceLanguage::German, DeviceLanguage::French, "EN",
       "No specific locale found for languageGerman. Using default : English"},
      {"Unknown on an unknown device", DeviceLanguage::Unknown, DeviceLanguage::Unknown, "EN",
       "No specific locale found for languageUnknown. Using default : English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Automatic choice is off, so SetLanguage makes the first and only change, and the count must
    // be exactly 1.
    ManagerFixture f(ThreeLocales(), false, c.device);
    engine::LogCapture log(true);
    f.manager->SetLanguage(c.asked);
    ASSERT_TRUE(f.manager->CurrentLocale());
    EXPECT_EQ(f.manager->CurrentLocale()->languageCode, c.expectedCode);
    EXPECT_EQ(f.changes, 1);
    if (c.infoLine.empty())
      EXPECT_EQ(log.CountLevel(LogLevel::Info), 0);
    else
      EXPECT_EQ(log.Count(LogLevel::Info, c.infoLine), 1);
  }
}

TEST(LocalizationManager, WithoutLocalesLogsAnErrorAndShowsMarkers) {
  // An empty list and a missing list must end the same way.
  for (bool withList : {true, false}) {
    SCOPED_TRACE(withList ? "empty list" : "no list");
    ManagerFixture f({});
    if (!withList) f.manager->localesList = nullptr;
    auto earlier = MakeLocale(DeviceLanguage::English, "EN", {});
    // A locale is put in place first, so the test can tell clearing it from never having had one.
    // TestLocale raises the change count, which is therefore set back to 0.
    f.manager->TestLocale(earlier.get());
    f.changes = 0;
    engine::LogCapture log(true);
    f.manager->SetLanguage(DeviceLanguage::English);
    EXPECT_EQ(log.Count(LogLevel::Error, "No locale defined"), 1);
    EXPECT_FALSE(f.manager->CurrentLocale().IsSet());
    // Losing the locale is not announced as a language change.
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.manager->Localize("menu.play"), "#####");
  }
}

TEST(LocalizationManager, AutoSetPicksTheDeviceLanguageWhenCreated) {
  ManagerFixture f(ThreeLocales(), true, DeviceLanguage::French);
  ASSERT_TRUE(f.manager->CurrentLocale());
  EXPECT_EQ(f.manager->Localize("play"), "JOUER");

  // With the flag off, the same list and device language leave the manager without a locale.
  ManagerFixture off(ThreeLocales(), false, DeviceLanguage::French);
  EXPECT_FALSE(off.manager->CurrentLocale().IsSet());
}

TEST(LocalizationManager, TestLocaleTakesAnUnlistedLocale) {
  ManagerFixture f(ThreeLocales());
  // Turkish is not among the three listed locales, so the text can only come from the locale
  // passed in.
  auto unlisted = MakeLocale(DeviceLanguage::Turkish, "TR", {{"play", "OYNA"}});
  f.manager->TestLocale(unlisted.get());
  EXPECT_EQ(f.manager->Localize("play"), "OYNA");
  EXPECT_EQ(f.changes, 1);
  // A locale's own Test call reaches the manager too, and it counts as a change although that
  // locale is already current.
  unlisted->Test();
  EXPECT_EQ(f.changes, 2);
}

TEST(LocalizationManager, LocalizeFormatFallsBackToTheTextOnAFormatError) {
  ManagerFixture f(
      [] {
        // The vector is filled step by step because a braced list would have to copy its elements,
        // and a unique_ptr cannot be copied.
        std::vector<std::unique_ptr<LocaleDef>> locales;
        locales.push_back(
            MakeLocale(DeviceLanguage::English, "EN",
                       {{"level", "LEVEL {0}"}, {"broken", "LEVEL {0"}, {"wide", "{0:>100}"}}));
        return locales;
      }(),
      true, DeviceLanguage::English);
  engine::LogCapture log(true);
  EXPECT_EQ(f.manager->LocalizeFormat("level", 12), "LEVEL 12");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);

  // {0} has no argument here, so the raw text comes back with its placeholder still in it, and the
  // warning names the key.
  EXPECT_EQ(f.manager->LocalizeFormat("level"), "LEVEL {0}");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Locale key level does not match the required format"), 1);
  EXPECT_EQ(f.manager->LocalizeFormat("broken", 3), "LEVEL {0");
  // The marker for an absent key holds no placeholder and formats without trouble. The count below
  // therefore stays at 2, one each for level and broken.
  EXPECT_EQ(f.manager->LocalizeFormat("absent", 3), "#absent#");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
  // A width beyond what a screen shows is refused like a broken text.
  EXPECT_EQ(f.manager->LocalizeFormat("wide", 3), "{0:>100}");
  EXPECT_EQ(log.Count(LogLevel::Warning, "Locale key wide does not match the required format"), 1);
}

// The shipped locales: English first, every locale with every key, content clean.
TEST(Locales, ShippedLocalesAreCompleteWithEnglishFirst) {
  // This reads the real asset folder. Adding, dropping or reordering a shipped locale means
  // changing the count and the list of languages below as well.
  engine::AssetDatabase database(engine::AssetDatabase::DefaultRoot());
  engine::LogCapture log(true);
  const auto* list = database.Load<LocalesList>("locales/Locales.asset.json");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->locales.size(), 8u);
  // The first place matters because the manager falls back to the first locale when a language is
  // not listed.
  EXPECT_EQ(list->locales[0]->language, DeviceLanguage::English);
  std::vector<DeviceLanguage> languages;
  for (const auto& locale : list->locales) languages.push_back(locale->language);
  EXPECT_EQ(languages,
            (std::vector<DeviceLanguage>{DeviceLanguage::English, DeviceLanguage::French,
                                         DeviceLanguage::German, DeviceLanguage::Spanish,
                                         DeviceLanguage::Italian, DeviceLanguage::Portuguese,
                                         DeviceLanguage::Russian, DeviceLanguage::Turkish}));
  // Whatever the database noted while loading would appear here as text, so a failure shows the
  // reason.
  EXPECT_EQ(engine::FormatProblems(database.Problems()), "");
}

TEST(Locales, ValidationReportsBrokenLocaleContent) {
  // The language field is stored as a number: the reports below name 10 as English and 14 as
  // French.
  const std::string en =
      R"({"type": "LocaleDef", "language": 10, "languageCode": "EN",
          "keys": {"keys": ["a", "b"], "values": ["A", "B"]}})";
  const std::string frMissing =
      R"({"type": "LocaleDef", "language": 14, "languageCode": "FR",
          "keys": {"keys": ["a"], "values": ["À"]}})";
  // This dictionary cannot be paired up at all, with two keys for one value, whereas frMissing is
  // well formed and merely lacks b.
  const std::string frUneven =
      R"({"type": "LocaleDef", "language": 14, "languageCode": "FR",
          "keys": {"keys": ["a", "b"], "values": ["À"]}})";
  const std::string list = R"({"type": "LocalesList", "locales": [{"asset": "l/en.asset.json"},
                                {"asset": "l/fr.asset.json"}]})";
  // Each case lists its files as path and content. The expected text is the entire report, so an
  // additional problem fails the case just as a missing one does.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string expected;
  };
  // Positions in the reports count from 0, so /locales/1 is the second locale. A key missing from
  // one locale is reported against the list, since it shows only when locales are compared; uneven
  // lists are reported in the file itself. In the font case the escapes inside the raw string
  // reach the JSON parser as they are, while those in the expected text are turned into characters
  // by the compiler. In the scene case the label's key a exists, and only the counter's key c is
  // reported.
  const Case cases[] = {
      {"a key missing from a locale",
       {{"l/en.asset.json", en}, {"l/fr.asset.json", frMissing}, {"l/List.asset.json", list}},
       "l/List.asset.json: /locales/1: locale French (l/fr.asset.json) lacks 1 key other "
       "locales have: b\n"},
      {"dictionary lists that do not match",
       {{"l/en.asset.json", en}, {"l/fr.asset.json", frUneven}},
       "l/fr.asset.json: /keys: KeysDic refused its content: there are 2 keys and 1 values "
       "after deserialization. Make sure that both key and value types are serializable.\n"},
      {"characters the font lacks",
       {{"l/en.asset.json", R"({"type": "LocaleDef", "language": 10, "keys":
          {"keys": ["ok", "bad"], "values": ["Ça va ? Ğ ı Ё", "PLAY \u2603 \u0E01"]}})"}},
       "l/en.asset.json: /keys/values/1: the text of 'bad' uses characters the UI font lacks: "
       "U+2603 '\u2603', U+0E01 '\u0E01'\n"},
      {"a list without locales",
       {{"l/List.asset.json", R"({"type": "LocalesList", "locales": []})"}},
       "l/List.asset.json: /locales: no locale defined: every text would show #####\n"},
      {"a scene text whose key no locale has",
       {{"l/en.asset.json", en},
        {"l/List.asset.json",
         R"({"type": "LocalesList", "locales": [{"asset": "l/en.asset.json"}]})"},
        {"s/Menu.scene.json", R"({"objects": [
          {"id": 1, "name": "Localization", "components": [{"type": "LocalizationManager",
            "localesList": {"asset": "l/List.asset.json"}}]},
          {"id": 2, "name": "Label", "components": [{"type": "LocalizedText", "key": "a"},
            {"type": "UIIncrementableCounter", "localized": true, "strFormat": "c"}]}]})"}},
       "s/Menu.scene.json: /objects/1/components/1/strFormat: no locale text for key 'c' in "
       "English (l/en.asset.json)\n"},
      {"a complete pair",
       {{"l/en.asset.json", en}, {"l/List.asset.json", R"({"type":
       "LocalesList", "locales": [{"asset": "l/en.asset.json"}]})"}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log(true);
    // Each case gets a source of its own, so files do not carry over to the next. The validator
    // takes ownership of it, and the source must not be used after the move.
    auto source = std::make_unique<engine::MemorySource>();
    for (const auto& [path, text] : c.files) source->Add(path, text);
    EXPECT_EQ(engine::FormatProblems(engine::ValidateAssets(std::move(source))), c.expected);
  }
}

// Every text a counter formats, in every locale of its scene's list, and a counter's own format,
// must show one number: a typo would otherwise pass validation and fail in play.
TEST(Locales, ValidationChecksTheTextsCountersFormat) {
  // The English text is valid, so a problem reported for a locale's text comes from the French
  // one.
  const std::string en =
      R"({"type": "LocaleDef", "language": 10, "keys": {"keys": ["c"], "values": ["LEVEL {0}"]}})";
  // The text is pasted into the JSON without escaping, so a case must not use quotes or
  // backslashes in it.
  const auto french = [](const std::string& text) {
    return R"({"type": "LocaleDef", "language": 14, "keys": {"keys": ["c"], "values": [")" + text +
           R"("]}})";
  };
  // The two counters take different paths. The first is localized, so its strFormat is a key and
  // the texts of the locales are checked; the second is not, so its strFormat is checked as the
  // format itself. This is why reports name components/0 for a locale's text and components/1 for
  // the counter's own.
  const auto scene = [](const std::string& counterFormat) {
    return R"({"objects": [
      {"id": 1, "name": "Localization", "components": [{"type": "LocalizationManager",
        "localesList": {"asset": "l/List.asset.json"}}]},
      {"id": 2, "name": "Label", "components": [
        {"type": "UIIncrementableCounter", "localized": true, "strFormat": "c"},
        {"type": "UIIncrementableCounter", "strFormat": ")" +
           counterFormat + R"("}]}]})";
  };
  const std::string list = R"({"type": "LocalesList", "locales": [{"asset": "l/en.asset.json"},
                                {"asset": "l/fr.asset.json"}]})";
  // This is the shared beginning of the reports on the French text, to which each case adds its
  // reason. It is not the field of the same name in Case.
  const std::string frenchText =
      "s/Menu.scene.json: /objects/1/components/0/strFormat: the text "
      "of 'c' in French (l/fr.asset.json) cannot show the counter's "
      "number: ";
  const std::string ownFormat =
      "s/Menu.scene.json: /objects/1/components/1/strFormat: the format cannot show the "
      "counter's number: ";
  struct Case {
    const char* frenchText;
    const char* counterFormat;
    std::string expected;
  };
  // The first two rows pass: doubled braces are plain text, a width of 5 is within the limit, and
  // {:d} takes the next argument by itself. One number is passed, so {1} has nothing to show.
  // Width and precision may go up to 64, which is why a width of 1000000000 is refused. A width
  // taken from an argument is refused too, as its size is known only in play. In the last row the
  // braces are right, but s asks for a string and the argument is a number.
  const Case cases[] = {
      {"NIVEAU {0}", "{0} pts", ""},
      {"NIVEAU {0:>5} {{x}}", "{:d}", ""},
      {"NIVEAU {1}", "{0} pts", frenchText + "'{1}' asks for argument 1, and only {0} is passed\n"},
      {"NIVEAU {0}", "{0x10}",
       ownFormat + "'{0x10}' does not name an argument by its number ({0}, {1}, …)\n"},
      {"NIVEAU {0:>1000000000}", "{0}",
       frenchText + "'{0:>1000000000}' asks for a width above 64 characters\n"},
      {"NIVEAU {0:.100f}", "{0}", frenchText + "'{0:.100f}' asks for a precision above 64\n"},
      {"NIVEAU {0:{0}}", "{0}",
       frenchText + "'{0:{0}}' takes its width or precision from an argument, which has no "
                    "limit\n"},
      {"NIVEAU {0", "{0}", frenchText + "a '{' is never closed: write '{{' for a brace\n"},
      {"NIVEAU 0}", "{0}", frenchText + "a '}' is not part of a field: write '}}' for a brace\n"},
      {"NIVEAU {0:s}", "{0}", frenchText + "invalid type specifier\n"},
  };
  for (const Case& c : cases) {
    // Either text can be the one at fault, so a failure names both.
    SCOPED_TRACE(c.frenchText);
    SCOPED_TRACE(c.counterFormat);
    engine::LogCapture log(true);
    auto source = std::make_unique<engine::MemorySource>();
    source->Add("l/en.asset.json", en);
    source->Add("l/fr.asset.json", french(c.frenchText));
    source->Add("l/List.asset.json", list);
    source->Add("s/Menu.scene.json", scene(c.counterFormat));
    EXPECT_EQ(engine::FormatProblems(engine::ValidateAssets(std::move(source))), c.expected);
  }
}

}  // namespace
}  // namespace toolkit_tests
