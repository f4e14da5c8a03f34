#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/HierarchyWriter.h"
#include "tests/engine/assets/ComponentFixtures.h"

namespace {

std::string FixtureText(const std::string& path) {
  std::ifstream in(std::string(PUFFBALL_TEST_FIXTURES "/assets/") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// References, bound events, nested records, lists and every authored field kind survive a
// write and a read: what is written from the read copy is what was written from the original.
TEST(HierarchyWriter, TemplatesRoundTripThroughTheirJson) {
  engine::AssetDatabase original(PUFFBALL_TEST_FIXTURES "/assets");
  engine::SceneObject* enemy = original.LoadTemplate("templates/Enemy.template.json");
  ASSERT_NE(enemy, nullptr);
  const engine::Json written = engine::WriteHierarchy(*enemy, &original);
  const auto& probe = written["components"][0];
  EXPECT_EQ(probe["buddy"], (engine::Json{{"ref", 5}}));  // the BigProbe on Head
  EXPECT_EQ(probe["tuning"], (engine::Json{{"asset", "tuning/Tuning.asset.json"}}));
  EXPECT_EQ(probe["waypoints"][0], (engine::Json{{"ref", 3}}));  // Body's transform, by its object
  EXPECT_FALSE(probe.contains("hidden"));                        // not authored
  EXPECT_FALSE(probe.contains("LowestPointY"));

  auto source = std::make_unique<engine::MemorySource>();
  source->Add("templates/Enemy.template.json", FixtureText("templates/Enemy.template.json"));
  source->Add("tuning/Tuning.asset.json", FixtureText("tuning/Tuning.asset.json"));
  source->Add("copies/Enemy.template.json", engine::WriteJsonText(written, 2));
  engine::AssetDatabase copies(std::move(source));
  engine::SceneObject* again = copies.LoadTemplate("copies/Enemy.template.json");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(copies.Problems().empty()) << engine::FormatProblems(copies.Problems());
  EXPECT_EQ(engine::WriteJsonText(engine::WriteHierarchy(*again, &copies), 2),
            engine::WriteJsonText(written, 2));
}
