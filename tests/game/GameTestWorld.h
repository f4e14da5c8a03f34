#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/player/Player.h"

namespace gametest {

/// A field of `object` reached through its field table, the way the inspector reads it.
template <class V, class T>
V& FieldOf(T& object, std::string_view name) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindFor(object);
  const engine::FieldInfo* field = type ? type->FindField(name) : nullptr;
  if (!field) throw std::logic_error("no field " + std::string(name));
  return field->As<V>(type->Cast(&object));
}

/// The fixture game: its scene loaded headless, with frames of a dyadic length so that state
/// durations add up exactly.
class GameWorld : public testing::Test {
 protected:
  static constexpr double kFrame = 0.25;

  GameWorld() : runtime(engine::RuntimeOptions{kFrame}), db(PUFFBALL_TEST_FIXTURES "/game") {
    engine::Random::Seed(1234);
    db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
    EXPECT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
    core = runtime.GetScene().FindFirst<CoreController>();
    def = db.Load<CoreDef>("tuning/Core.asset.json");
  }

  engine::Ref<Section> Template(std::string_view name) {
    return db.LoadTemplate<Section>("templates/sections/" + std::string(name) + ".template.json");
  }

  engine::LogCapture quiet{true};
  engine::Runtime runtime;
  engine::AssetDatabase db;
  CoreController* core = nullptr;
  CoreDef* def = nullptr;
};

}  // namespace gametest
