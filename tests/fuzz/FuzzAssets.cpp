// Feeds arbitrary bytes to the content loader as a template, an asset, a scene or a saved
// record, next to a few well-formed files they may name, then clones and runs what loaded.
// The first byte picks the kind of file; the rest is its text. Nothing may crash or leak.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/assets/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/assets/ComponentFixtures.h"
#include "tests/engine/assets/RecordFixtures.h"

namespace {

constexpr const char* kCompanionTemplate =
    R"({"id": 1, "name": "Other", "components": [{"type": "Probe", "id": 2, "buddy": {"ref": 2}}]})";
constexpr const char* kCompanionAsset =
    R"({"type": "TuningDef", "prefab": {"asset": "f/Other.template.json"}})";

void LoadAndRun(const std::string& path, const std::string& text) {
  auto source = std::make_unique<engine::MemorySource>();
  source->Add(path, text);
  source->Add("f/Other.template.json", kCompanionTemplate);
  source->Add("f/Tuning.asset.json", kCompanionAsset);
  engine::AssetDatabase db(std::move(source));
  db.SetLogProblems(false);
  engine::Runtime runtime;
  if (path.ends_with(".scene.json")) {
    db.LoadScene(path, runtime.GetScene());
  } else if (path.ends_with(".template.json")) {
    if (engine::SceneObject* root = db.LoadTemplate(path)) {
      engine::SceneObject* copy = engine::Clone(*root, nullptr);
      if (copy) engine::Clone(*copy, nullptr, engine::Vec3(1), engine::Quat(0, 0, 0, 0), true);
    }
  } else {
    db.LoadAsset(path);
  }
  runtime.RunFrames(2);
  // Everything loaded must also format.
  (void)engine::FormatProblems(db.Problems());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  fixture::Journal().clear();
  switch (data[0] % 4) {
    case 0:
      LoadAndRun("f/A.template.json", text);
      break;
    case 1:
      LoadAndRun("f/A.asset.json", text);
      break;
    case 2:
      LoadAndRun("f/A.scene.json", text);
      break;
    default: {
      std::vector<engine::Problem> problems;
      try {
        auto record = engine::RecordFromJson<fixture::AllKinds>(text, &problems);
        (void)engine::RecordToJson(record);
        auto saved = engine::RecordFromJson<fixture::SaveRecord>(text, &problems);
        (void)engine::RecordToJson(saved, 2);
      } catch (const std::exception&) {
        // Refused text is an expected outcome.
      }
      break;
    }
  }
  return 0;
}
