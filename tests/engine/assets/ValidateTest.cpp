/*
 * Checks the messages that asset validation gives, by feeding it small sets of files held in
 * memory and comparing the whole formatted report. Each message names the file, then a JSON
 * pointer to the offending spot, then the reason. The later tests add content checks of their own,
 * which stay in force only as long as the handle returned for them lives.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentChecks.h"
#include "engine/assets/Validate.h"
#include "tests/engine/assets/ComponentFixtures.h"

using engine::MemorySource;

namespace {

// Joined by the compiler from adjacent literals, so PUFFBALL_TEST_FIXTURES has to be defined as a
// quoted string.
const char* kRoot = PUFFBALL_TEST_FIXTURES "/assets";

// One set of files and the full report expected for it. what is only printed when the comparison
// fails.
struct BrokenCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::string expected;
};

// A template "t/A.template.json" whose root holds the given components.
std::pair<std::string, std::string> Holding(const std::string& components,
                                            const std::string& extra = "") {
  // The pieces are pasted into the text as they are: components goes between the brackets, and
  // extra follows the closing one, so extra must start with its own comma. The root object always
  // has id 1.
  return {"t/A.template.json",
          R"({"id": 1, "name": "A", "components": [)" + components + "]" + extra + "}"};
}

// Builds a new in-memory source for each call, so cases cannot see each other's files. An empty
// result means no problems were found.
std::string Validate(const std::vector<std::pair<std::string, std::string>>& files) {
  auto source = std::make_unique<MemorySource>();
  for (const auto& [path, text] : files) source->Add(path, text);
  return engine::FormatProblems(engine::ValidateAssets(std::move(source)));
}

}  // namespace

TEST(Validate, EachBrokenFileGetsItsExactMessage) {
  // Deliberately left open after a comma: each case appends one member and the closing brace. The
  // id 10 lets a case refer to this very component.
  const std::string probe = R"({"type": "Probe", "id": 10, )";
  // Some cases also fix what is not reported. In "unknown type" a child refers to id 3, the
  // component whose type is unknown, and no second message about that reference may follow. In
  // "duplicate id" the later holder of an id is reported and the earlier one is named in the
  // message, so the second id 2 is at /children/1 and points back to /children/0. The reference to
  // id 10 in a TuningDef field finds the Probe itself and fails on its type.
  const BrokenCase cases[] = {
      {"not JSON",
       {{"t/A.template.json", R"({"name": )"}},
       "t/A.template.json: /: not valid JSON: parse error at line 1, column 10: syntax error while "
       "parsing value - "
       "unexpected end of input; expected '[', '{', or a literal\n"},
      {"too deep",
       {{"t/A.template.json", std::string(200, '[') + std::string(200, ']')}},
       "t/A.template.json: /: not valid JSON: nested deeper than 128 levels\n"},
      {"a template that is no object",
       {{"t/A.template.json", "[]"}},
       "t/A.template.json: /: expected an object, found an array\n"},
      {"unknown type",
       {Holding(R"({"type": "Nope", "id": 3})",
                R"(, "children": [{"components": [{"type": "Probe", "buddy": {"ref": 3}}]}])")},
       "t/A.template.json: /components/0/type: unknown type 'Nope'\n"},
      {"missing type",
       {Holding(R"({"id": 3})")},
       "t/A.template.json: /components/0: missing member 'type'\n"},
      {"no component type",
       {Holding(R"({"type": "TuningDef"})")},
       "t/A.template.json: /components/0/type: 'TuningDef' is not a component type\n"},
      {"unknown field",
       {Holding(probe + R"("speed": 1})")},
       "t/A.template.json: /components/0/speed: unknown field 'speed' of Probe\n"},
      {"field not authored",
       {Holding(probe + R"("hidden": 1})")},
       "t/A.template.json: /components/0/hidden: field 'hidden' of Probe is not authored\n"},
      {"wrong JSON type",
       {Holding(probe + R"("difficulty": "hard"})")},
       "t/A.template.json: /components/0/difficulty: expected an integer, found a string\n"},
      {"wrong JSON type in a list",
       {Holding(probe + R"("links": [{"weight": 1}, {"weight": true}]})")},
       "t/A.template.json: /components/0/links/1/weight: expected an integer, found a boolean\n"},
      {"wrong reference shape",
       {Holding(probe + R"("buddy": 10})")},
       "t/A.template.json: /components/0/buddy: expected null, {\"ref\": id} or {\"asset\": path}, "
       "found a number\n"},
      {"dangling reference",
       {Holding(probe + R"("buddy": {"ref": 99}})")},
       "t/A.template.json: /components/0/buddy/ref: no object or component has id 99\n"},
      {"duplicate id",
       {Holding(R"({"type": "Probe", "id": 10})",
                R"(, "children": [{"id": 2}, {"id": 2}, {"id": 10}])")},
       "t/A.template.json: /children/1/id: duplicate id 2 (also at /children/0)\n"
       "t/A.template.json: /children/2/id: duplicate id 10 (also at /components/0)\n"},
      {"reference to an object without the component",
       {Holding(probe + R"("buddy": {"ref": 5}})",
                R"(, "children": [{"id": 5, "name": "Empty"}])")},
       "t/A.template.json: /components/0/buddy/ref: id 5 is object 'Empty', which has no Probe\n"},
      {"reference to a component of the wrong type",
       {Holding(probe + R"("tuning": {"ref": 10}})")},
       "t/A.template.json: /components/0/tuning/ref: id 10 is a Probe, not a TuningDef\n"},
      {"missing file",
       {Holding(probe + R"("tuning": {"asset": "x/Gone.asset.json"}})")},
       "t/A.template.json: /components/0/tuning/asset: missing file 'x/Gone.asset.json'\n"},
      {"asset of the wrong type",
       {Holding(probe + R"("tuning": {"asset": "x/E.asset.json"}})"),
        {"x/E.asset.json", R"({"type": "EmptyDef"})"}},
       "t/A.template.json: /components/0/tuning/asset: 'x/E.asset.json' is an EmptyDef, not a "
       "TuningDef\n"},
      {"template without the component",
       {Holding(probe + R"("buddy": {"asset": "t/B.template.json"}})"),
        {"t/B.template.json", R"({"name": "B"})"}},
       "t/A.template.json: /components/0/buddy/asset: 't/B.template.json' has no Probe on its "
       "root\n"},
      {"reference to a scene",
       {Holding(probe + R"("object": {"asset": "s/L.scene.json"}})"),
        {"s/L.scene.json", R"({"objects": []})"}},
       "t/A.template.json: /components/0/object/asset: 's/L.scene.json' is a scene, which cannot "
       "be referenced\n"},
      {"path out of the folder",
       {Holding(probe + R"("tuning": {"asset": "../x.asset.json"}})")},
       "t/A.template.json: /components/0/tuning/asset: asset path '../x.asset.json' is not below "
       "the assets folder\n"},
      {"binding to an unknown method",
       {Holding(probe + R"("onPoke": [{"target": {"ref": 10}, "method": "Jump"}]})")},
       "t/A.template.json: /components/0/onPoke/0: Probe has no method 'Jump'\n"},
      {"binding with the wrong argument",
       {Holding(probe +
                R"("onCount": [{"target": {"ref": 10}, "method": "Say", "argument": 2}]})")},
       "t/A.template.json: /components/0/onCount/0: method 'Say' of Probe takes a string, not an "
       "int\n"},
      {"layer out of range",
       {Holding("", R"(, "layer": 40)")},
       "t/A.template.json: /layer: 40 is out of range 0 to 31\n"},
      {"unknown object member",
       {Holding("", R"(, "colour": 1)")},
       "t/A.template.json: /colour: unknown member 'colour'\n"},
      {"short vector",
       {Holding("", R"(, "transform": {"position": [1, 2]})")},
       "t/A.template.json: /transform/position: expected an array of 3 numbers, found an array of "
       "2 values\n"},
      {"asset of unknown type",
       {{"x/T.asset.json", R"({"type": "Nope"})"}},
       "x/T.asset.json: /type: unknown type 'Nope'\n"},
      {"asset without type",
       {{"x/T.asset.json", R"({"speed": 1})"}},
       "x/T.asset.json: /: missing member 'type'\n"},
      {"asset of a component type",
       {{"x/T.asset.json", R"({"type": "Probe"})"}},
       "x/T.asset.json: /type: 'Probe' is not an asset type\n"},
      {"asset with a local reference",
       {{"x/T.asset.json", R"({"type": "TuningDef", "prefab": {"ref": 1}})"}},
       "x/T.asset.json: /prefab/ref: no object or component has id 1\n"},
      {"scene with an unknown member",
       {{"s/L.scene.json", R"({"objects": [], "lights": 2})"}},
       "s/L.scene.json: /lights: unknown member 'lights'\n"},
  };
  // The whole report is compared, so an additional or repeated message fails a case just as a
  // missing one does.
  for (const BrokenCase& c : cases) EXPECT_EQ(Validate(c.files), c.expected) << c.what;
}

TEST(Validate, TheFixtureContentIsClean) {
  EXPECT_EQ(engine::FormatProblems(engine::ValidateAssets(kRoot)), "");
  // A folder that does not exist is reported as a problem at its own path, instead of passing as
  // an empty set of assets.
  EXPECT_EQ(engine::FormatProblems(engine::ValidateAssets(std::string(kRoot) + "/nowhere")),
            std::string(kRoot) + "/nowhere: /: no assets folder here\n");
}

TEST(Validate, GameChecksReportAtTheObjectsTheyCheck) {
  // Checks of this test only: every other test of the program sees the content unchecked.
  const auto tuningCheck = engine::ContentChecks::AddScoped<fixture::TuningDef>(
      [](const fixture::TuningDef& def, engine::CheckReport& report) {
        // The pointer given to Add is relative to the asset being checked; here the asset is the
        // whole file, so "/levels" appears unchanged in the report.
        if (def.levels.empty()) report.Add("/levels", "a tuning asset needs at least one level");
      });
  const auto probeCheck = engine::ContentChecks::AddScoped<fixture::Probe>(
      [](const fixture::Probe& probe, engine::CheckReport& report) {
        if (probe.difficulty > 100) report.Add("/difficulty", "difficulty above 100");
        // An exception from a check does not end the validation. It becomes a message at the
        // component, "content check failed: " followed by the exception's text.
        if (probe.difficulty < 0) throw std::runtime_error("negative");
      });
  // The check for Probe also runs on the BigProbe, as that type derives from it, and its 101 is
  // above 100. The component's own path is put in front, which turns "/difficulty" into
  // "/components/1/difficulty". The -1 on the child takes the throwing branch. The file under t/
  // is reported first although the one under x/ was given first.
  EXPECT_EQ(
      Validate(
          {{"x/T.asset.json", R"({"type": "TuningDef"})"},
           Holding(R"({"type": "Probe"}, {"type": "BigProbe", "difficulty": 101})",
                   R"(, "children": [{"components": [{"type": "Probe", "difficulty": -1}]}])")}),
      "t/A.template.json: /components/1/difficulty: difficulty above 100\n"
      "t/A.template.json: /children/0/components/0: content check failed: negative\n"
      "x/T.asset.json: /levels: a tuning asset needs at least one level\n");
}

TEST(Validate, ScopedChecksEndWithTheirHandles) {
  // A difficulty of 101 would also trip the limit of the previous test, so the empty report at the
  // end shows that no check has outlived its test.
  const std::vector<std::pair<std::string, std::string>> files = {
      Holding(R"({"type": "Probe", "difficulty": 101})")};
  {
    auto check = engine::ContentChecks::AddScoped<fixture::Probe>(
        [](const fixture::Probe&, engine::CheckReport& report) { report.Add("", "checked"); });
    // Moving the handle carries the registration along: the check must still run, and report once,
    // while moved is alive.
    const auto moved = std::move(check);
    EXPECT_EQ(Validate(files), "t/A.template.json: /components/0: checked\n");
  }
  // Both handles are gone after the block, so the same files now give no message.
  EXPECT_EQ(Validate(files), "");
}
