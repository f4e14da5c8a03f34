/*
 * Checks that a layer's rank is its place in the applied list, and that faulty names and lists
 * fall back to something drawable. The list is static state shared by all views, so the fixture
 * applies a known one before each test and resets it afterwards.
 */
#include "engine/core/SortingLayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshView.h"

namespace {

using engine::LogLevel;
using engine::SortingLayers;

class SortingLayersTest : public ::testing::Test {
 protected:
  SortingLayersTest() { SortingLayers::Apply({"Background", "Default", "Foreground"}); }
  ~SortingLayersTest() override { SortingLayers::Reset(); }

  engine::LogCapture log{true};
  engine::Runtime runtime;
};

TEST_F(SortingLayersTest, AnUnknownLayerDrawsAsDefaultWithOneWarningNamingTheObject) {
  auto* view = engine::SceneObject::Create("Decal")->Add<engine::MeshView>();
  auto* skinned = engine::SceneObject::Create("Puff")->Add<engine::SkinnedMesh>();
  EXPECT_EQ(view->SortingRank(), 1);
  view->SetSortingLayerName("Foreground");
  EXPECT_EQ(view->SortingRank(), 2);
  view->SetSortingLayerName("Nowhere");
  skinned->SetSortingLayerName("Nowhere");
  // Repeated reads must not repeat the warning: after three rounds there is still one for each
  // object, two in all.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(view->SortingRank(), SortingLayers::DefaultRank());
    EXPECT_EQ(skinned->SortingRank(), SortingLayers::DefaultRank());
  }
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
  EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "'Decal': no sorting layer \"Nowhere\""));
  EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "'Puff': no sorting layer \"Nowhere\""));

  // New settings that name the layer give its rank without another warning.
  SortingLayers::Apply({"Default", "Nowhere"});
  // "Nowhere" is now second, hence rank 1; "Default" has moved to the front, so this 1 cannot be
  // the fallback.
  EXPECT_EQ(view->SortingRank(), 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST_F(SortingLayersTest, FaultyListsAreCleanedAndReported) {
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> clean;
    std::size_t faults;
  };
  // An empty list gains "Default" without a fault. In the last list the empty name, the second
  // "Back" and the absent "Default" make three faults, and "Default" goes to the front.
  for (const Case& c :
       std::vector<Case>{{{}, {"Default"}, 0},
                         {{"Back", "Default", "Front"}, {"Back", "Default", "Front"}, 0},
                         {{"Back", "", "Back", "Front"}, {"Default", "Back", "Front"}, 3}}) {
    std::vector<std::string> faults;
    EXPECT_EQ(SortingLayers::Clean(c.given, &faults), c.clean);
    EXPECT_EQ(faults.size(), c.faults);
  }
}

}  // namespace
