/*
 * Checks that records survive the trip to JSON text and back, that the text has an exact form, and
 * that faulty input is reported or refused. Writing and reading both follow the field tables
 * registered for the fixture records. Wrong values inside an object become Problems and leave a
 * fallback value in place, while text that is not a JSON object throws. The last test looks at the
 * type registry behind those tables.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>

#include "engine/assets/RecordJson.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/RecordFixtures.h"

using engine::Curve;
using engine::Problem;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using fixture::AllKinds;
using fixture::Inner;
using fixture::Mood;
using fixture::SaveRecord;

namespace {

// Gives the stored fields values that differ from their defaults, so a field lost on the way
// cannot pass by falling back to its default. The values also sit on awkward spots such as the
// largest int, escapes, non-ASCII text and an empty inner list. notStored and runtimeOnly stay
// untouched because they are not written.
AllKinds Filled() {
  AllKinds r;
  r.baseValue = -12;
  r.flag = false;
  r.number = 2147483647;
  r.big = -9007199254740993;  // not representable as a double: must stay an integer
  r.ratio = 0.1f;
  r.precise = 1.0 / 3.0;
  r.text = "quote \" slash \\ tab \t newline \n é ✓";
  r.mood = Mood::CALM;
  r.v2 = Vec2(-1.5f, 1e-7f);
  r.v3 = Vec3(3.4e38f, -0.0f, 123456.789f);
  r.v4 = Vec4(0.2f, 0.4f, 0.6f, 0.8f);
  r.rotation = Quat(0.5f, -0.5f, 0.5f, -0.5f);
  r.colour = engine::Colour(1.0f, 0.5f, 0.25f, 0.0f);
  r.curve = Curve({{0, 0, 0, 2}, {0.5f, 1, 0, 0}, {1, 0, -2, 0}});
  r.inner = {9, "nine"};
  r.ints = {1, -2, 3};
  r.bools = {true, false, true};
  r.floats = {0.3f, 7.0f};
  r.strings = {"", "b"};
  r.inners = {{1, "a"}, {2, "b"}};
  r.grid = {{1}, {}, {2, 3}};
  return r;
}

}  // namespace

TEST(RecordJson, EveryFieldKindRoundTrips) {
  const AllKinds original = Filled();
  const std::string text = engine::RecordToJson(original);
  std::vector<Problem> problems;
  const AllKinds back = engine::RecordFromJson<AllKinds>(text, &problems);
  EXPECT_TRUE(problems.empty()) << engine::FormatProblems(problems);

  EXPECT_EQ(back.baseValue, original.baseValue);
  EXPECT_EQ(back.flag, original.flag);
  EXPECT_EQ(back.number, original.number);
  EXPECT_EQ(back.big, original.big);
  EXPECT_EQ(back.ratio, original.ratio);
  EXPECT_EQ(back.precise, original.precise);
  EXPECT_EQ(back.text, original.text);
  EXPECT_EQ(back.mood, original.mood);
  EXPECT_EQ(back.v2, original.v2);
  EXPECT_EQ(back.v3, original.v3);
  // -0.0f compares equal to 0.0f, so the comparison of v3 above would not notice a lost sign.
  EXPECT_TRUE(std::signbit(back.v3.y));
  EXPECT_EQ(back.v4, original.v4);
  EXPECT_EQ(back.rotation, original.rotation);
  EXPECT_EQ(back.colour, original.colour);
  EXPECT_EQ(back.curve, original.curve);
  EXPECT_EQ(back.inner, original.inner);
  EXPECT_EQ(back.ints, original.ints);
  EXPECT_EQ(back.bools, original.bools);
  EXPECT_EQ(back.floats, original.floats);
  EXPECT_EQ(back.strings, original.strings);
  EXPECT_EQ(back.inners, original.inners);
  EXPECT_EQ(back.grid, original.grid);
  // Written again, the text is the same.
  EXPECT_EQ(engine::RecordToJson(back), text);
}

TEST(RecordJson, ExactTextOfASavedRecord) {
  SaveRecord record;
  // Given out of order on purpose: the map sorts its keys, so the text below has best before
  // coins.
  record.units.entries = {{"coins", 40}, {"best", 7}};
  // Members come in table order, with level before best, not alphabetically. The float 0.1f is
  // written as its shortest text 0.1 rather than with the digits of its double value, and the enum
  // as its number 3.
  EXPECT_EQ(engine::RecordToJson(record),
            R"({"level":2,"best":9000000000,"volume":0.1,"sound":true,"name":"Puff","mood":3,)"
            R"("history":[{"count":1,"label":"a"},{"count":2,"label":"b"}],)"
            R"("units":{"keys":["best","coins"],"values":[7,40]},"secret":11})");
  // The second argument is the indent width; without it the text is on one line.
  EXPECT_EQ(engine::RecordToJson(Inner{4, "q"}, 2), "{\n  \"count\": 4,\n  \"label\": \"q\"\n}");
}

TEST(RecordJson, BaseFieldsComeFirstAndFlagsDecideWhatIsStored) {
  const engine::Json json = engine::RecordToJsonValue(AllKinds{});
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json.begin().key(), "baseValue");
  EXPECT_FALSE(json.contains("notStored"));
  EXPECT_FALSE(json.contains("runtimeOnly"));

  const auto* info = engine::TypeRegistry::Instance().Find<AllKinds>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Fields().front()->Name(), "baseValue");
  const engine::FieldInfo* runtimeOnly = info->FindField("runtimeOnly");
  ASSERT_NE(runtimeOnly, nullptr);  // still listed, for the inspector
  EXPECT_FALSE(runtimeOnly->Stored());
  EXPECT_FALSE(runtimeOnly->Authored());
  EXPECT_FALSE(runtimeOnly->Copied());
  // NotStored affects saved data only, so this field can still be set in authored files.
  EXPECT_TRUE(info->FindField("notStored")->Authored());

  // A stored-mode read ignores a member naming a field that is not stored.
  const auto back = engine::RecordFromJson<AllKinds>(R"({"notStored": 1, "runtimeOnly": 2})");
  // Both members are present in the text, yet the defaults 5 and 6 remain.
  EXPECT_EQ(back.notStored, 5);
  EXPECT_EQ(back.runtimeOnly, 6);
}

TEST(RecordJson, FloatsPrintShortAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole numbers keep a ".0" so that they read back as floating-point values: 1.0f gives "1.0",
  // not "1". Large and small values switch to an exponent, as in 3.4e+38.
  const Case cases[] = {{0.5f, "0.5"},
                        {0.1f, "0.1"},
                        {1.0f, "1.0"},
                        {-2.25f, "-2.25"},
                        {1e-7f, "1e-07"},
                        {3.4e38f, "3.4e+38"},
                        {123456.79f, "123456.79"},
                        {0.3f, "0.3"},
                        {16777216.0f, "16777216.0"}};
  for (const Case& c : cases)
    EXPECT_EQ(engine::WriteJsonText(engine::JsonFromFloat(c.value)), c.text) << c.value;

  // Random bit patterns, every finite one must come back bit for bit.
  std::mt19937 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Infinities and NaN have no form as a JSON number, so those bit patterns are passed over.
    if (!std::isfinite(f)) continue;
    const std::string text = engine::WriteJsonText(engine::JsonFromFloat(f));
    engine::Json parsed;
    std::string error;
    ASSERT_TRUE(engine::ParseJsonText(text, parsed, error)) << text;
    // The parser yields a double, and narrowing it must land on the very float that was written.
    const float back = static_cast<float>(parsed.get<double>());
    // Comparing bytes also tells -0.0f from 0.0f, which == would not.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
  }
}

// Everything but floating-point numbers is written as the JSON library writes it, escapes and
// replaced invalid UTF-8 included: in a member name or a value, alone or nested.
TEST(RecordJson, StringsIntegersAndSwitchesAreWrittenAsTheLibraryWritesThem) {
  // The string with the nul needs its explicit length of 10, or it would end after "nul". The
  // others cover control characters, valid multi-byte UTF-8, bytes that are not UTF-8, and the
  // characters that are special in JSON pointers.
  const std::string strings[] = {"",
                                 "plain id",
                                 "with \"quotes\"",
                                 "back\\slash",
                                 "line\nbreak\ttab",
                                 std::string("nul\0inside", 10),
                                 "\x1f\x7f",
                                 "caf\xc3\xa9 \xe2\x82\xac",
                                 "broken \xff\xfe utf-8",
                                 "/slash ~tilde"};
  // The reference output: compact, with non-ASCII characters left as they are, and with invalid
  // UTF-8 replaced where the library's default would be to throw.
  const auto library = [](const engine::Json& value) {
    return value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  };
  for (const std::string& text : strings) {
    SCOPED_TRACE(text);
    engine::Json object = engine::Json::object();
    // The same text serves as member name and as value, since both have to be escaped alike.
    object[text] = text;
    EXPECT_EQ(engine::WriteJsonText(engine::Json(text)), library(engine::Json(text)));
    EXPECT_EQ(engine::WriteJsonText(object), library(object));
  }
  // The extremes of the 64-bit types are here because they would lose digits if they passed
  // through a double.
  const engine::Json values[] = {std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::uint64_t>::max(),
                                 0,
                                 -1,
                                 true,
                                 false,
                                 nullptr};
  for (const engine::Json& value : values) {
    EXPECT_EQ(engine::WriteJsonText(value), library(value));
    // Puts the value twice into an array inside an object, so separators and nesting are compared
    // as well.
    const engine::Json nested = {{"a", engine::Json::array({value, value})}};
    EXPECT_EQ(engine::WriteJsonText(nested), library(nested));
  }
}

TEST(RecordJson, ReadingKeepsDefaultsIgnoresStrangersAndReportsWrongKinds) {
  std::vector<Problem> problems;
  // Mixes good members, an unknown one and several of the wrong kind in one object, to show that a
  // bad member does not stop the rest from being read.
  const auto r = engine::RecordFromJson<AllKinds>(
      R"({"number": 4, "stranger": [1, 2], "text": 12, "v3": [1, 2], "ints": [1, "two", 3],
          "mood": 99999999999, "inner": {"label": "only"}, "big": 3.0})",
      &problems, "save.json");
  EXPECT_EQ(r.number, 4);
  EXPECT_EQ(r.text, "hi");
  EXPECT_EQ(r.v3, Vec3(1, 2, 3));
  // A bad element keeps its place and becomes 0, so the elements after it do not shift.
  EXPECT_EQ(r.ints, (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(r.mood, Mood::ANGRY);
  // Only label is in the text, so count keeps its default of 1: nested records are filled in, not
  // replaced.
  EXPECT_EQ(r.inner, (Inner{1, "only"}));
  // 3.0 is accepted for an integer field because it has no fractional part.
  EXPECT_EQ(r.big, 3);
  EXPECT_EQ(r.ratio, 0.5f);
  // Problems follow the order of the members in the text, not of the field table, where mood comes
  // before v3. The unknown member "stranger" is passed over without a message.
  EXPECT_EQ(engine::FormatProblems(problems),
            "save.json: /text: expected a string, found a number\n"
            "save.json: /v3: expected an array of 3 numbers, found an array of 2 values\n"
            "save.json: /ints/1: expected an integer, found a string\n"
            "save.json: /mood: 99999999999 is out of range -2147483648 to 2147483647\n");
}

TEST(RecordJson, WrongKindsWithoutAListAreLogged) {
  // With no list to collect them, problems go to the log as warnings, so the test captures the
  // log.
  engine::LogCapture log(true);
  const auto r = engine::RecordFromJson<Inner>(R"({"count": "many"})");
  EXPECT_EQ(r.count, 1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "/count: expected an integer, found a string"));
}

TEST(RecordJson, TextThatIsNoObjectThrows) {
  // Three ways to fail as a whole: text that breaks off, a valid value that is not an object, and
  // 5000 open brackets. Each must end in a JsonError, not in a record full of defaults.
  EXPECT_THROW(engine::RecordFromJson<Inner>("{\"count\": "), engine::JsonError);
  EXPECT_THROW(engine::RecordFromJson<Inner>("[1, 2]"), engine::JsonError);
  EXPECT_THROW(engine::RecordFromJson<Inner>(std::string(5000, '[')), engine::JsonError);
  try {
    engine::RecordFromJson<Inner>("[]");
  } catch (const engine::JsonError& e) {
    EXPECT_STREQ(e.what(), "expected a JSON object, found an array");
  }
}

TEST(RecordJson, DictionaryGoesThroughItsHooks) {
  SaveRecord record;
  record.units.entries = {{"coins", 3}, {"gems", 1}};
  // entries is not in the field table, so this holds only if the lists are filled before writing
  // and the map is rebuilt after reading.
  const SaveRecord back = engine::RecordFromJson<SaveRecord>(engine::RecordToJson(record));
  EXPECT_EQ(back.units.entries, record.units.entries);
  EXPECT_EQ(back.Secret(), 11);

  // Lists of different lengths make the after-load hook throw, and the read with it.
  try {
    // The hook's own runtime_error comes out with its message unchanged; it is not turned into a
    // Problem as a wrong kind would be.
    engine::RecordFromJson<SaveRecord>(R"({"units": {"keys": ["a", "b"], "values": [1]}})");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "there are 2 keys and 1 values");
  }
}

TEST(RecordJson, ListsOfDictionariesRunEveryHook) {
  // Two dictionaries of different sizes, so a hook that ran for only one element would leave the
  // other's lists or map empty.
  std::vector<fixture::ListDictionary<int, std::string>> maps(2);
  maps[0].entries = {{1, "one"}};
  maps[1].entries = {{2, "two"}, {3, "three"}};
  engine::Json json;
  engine::WriteContext wctx(engine::FieldMode::Stored);
  engine::WriteValue(maps, json, wctx);
  EXPECT_EQ(engine::WriteJsonText(json),
            R"([{"keys":[1],"values":["one"]},{"keys":[2,3],"values":["two","three"]}])");
  std::vector<fixture::ListDictionary<int, std::string>> back;
  // The null stands where a problem list could be given.
  engine::ReadContext rctx(engine::FieldMode::Stored, "", nullptr);
  engine::ReadValue(json, back, rctx);
  // Finish comes after ReadValue and before the maps are compared. It is also the step that is
  // told what to do when a hook fails, here to throw.
  rctx.Finish(engine::ReadContext::HookErrors::Throw);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].entries, maps[0].entries);
  EXPECT_EQ(back[1].entries, maps[1].entries);
}

TEST(TypeRegistry, NamesAreUnqualifiedAndLookUpsAgree) {
  auto& registry = engine::TypeRegistry::Instance();
  const engine::TypeInfo* info = registry.Find("Namespaced");
  ASSERT_NE(info, nullptr);
  // Looking up by name and by type must give the same TypeInfo object, not just an equal one.
  EXPECT_EQ(info, registry.Find<fixture::deep::Namespaced>());
  EXPECT_EQ(info->Category(), engine::TypeCategory::Record);
  EXPECT_FALSE(info->CanCreate());
  // Only the qualifiers in front of the type's own name are dropped; those inside the template
  // arguments stay.
  EXPECT_EQ(engine::detail::UnqualifiedName("a::b::Pool<x::Y, z::W>"), "Pool<x::Y, z::W>");
  // Turns each problem the registry has collected into a failure of its own, so a faulty
  // registration of another type in this program shows up here too.
  for (const std::string& problem : registry.Problems()) ADD_FAILURE() << problem;
}
