// The looks of the levels on the shipped game: ten levels a look, the sky, the light and the
// palette of each, and props standing at every section's prop spots.

#include "game/level/LevelLooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/physics/ProjectSettings.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "game/flow/CoreController.h"
#include "game/level/LevelLook.h"
#include "game/level/LookSurface.h"
#include "game/level/PropSpot.h"
#include "game/level/Section.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The skinned mesh is looked for first. An object without one must have a MeshView, as that
// pointer is used unchecked.
engine::Colour ColourOf(const LookSurface& surface) {
  if (const auto* mesh = surface.Owner().Get<engine::SkinnedMesh>()) return mesh->GetColour();
  return surface.Owner().Get<engine::MeshView>()->material.baseColour;
}

// Boots the shipped scene for each test. The load is checked for problems before the controllers
// are looked up, and one frame is run so that the game has started before a test warms up a level.
class LevelLooksTest : public testing::Test {
 protected:
  LevelLooksTest() : db(PUFFBALL_SOURCE_ASSETS) {
    // Set before the first frame, so the saved level is read from the temporary folder and not
    // from the player's own data.
    engine::App::SetDataFolder(data.Path());
    engine::Random::Seed(3);
    engine::ProjectSettings::ApplyFrom(db);
    db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
    EXPECT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
    core = runtime.GetScene().FindFirst<CoreController>();
    looks = runtime.GetScene().FindFirst<LevelLooks>();
    runtime.Frame();  // the app controller starts and warms up the saved level
  }

  // Declared before the runtime and the database, so it is destroyed after them and the folder
  // outlasts whatever may still use it.
  testing_support::TempFolder data;
  engine::LogCapture quiet{true};
  engine::Runtime runtime;
  engine::AssetDatabase db;
  CoreController* core = nullptr;
  LevelLooks* looks = nullptr;
};

TEST_F(LevelLooksTest, TenLevelsALookThenRoundAgain) {
  ASSERT_NE(looks, nullptr);
  ASSERT_EQ(looks->looks.size(), 3u);
  const struct {
    std::int64_t levelIdx;
    std::size_t look;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 0}, {-1, 0}};
  // The look is the index divided by ten, wrapped at three looks: 19 gives 1, 29 gives 2, and 30
  // gives 3, which wraps to 0. An index of -1 gets the first look.
  for (const auto& c : cases)
    EXPECT_EQ(looks->LookOf(c.levelIdx), looks->looks[c.look].Get()) << c.levelIdx;
}

TEST_F(LevelLooksTest, EachLevelWearsItsLookInTheSkyTheLightTheSurfacesAndTheProps) {
  ASSERT_NE(looks, nullptr);
  engine::Camera* camera = engine::Camera::Main();
  engine::Light* sun = engine::Light::Main();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(sun, nullptr);
  std::vector<const LevelLook*> seen;
  // The first level of each look, warmed up in turn in one runtime, so every step has to replace
  // what the previous look set.
  for (const std::int64_t levelIdx : {0, 10, 20}) {
    SCOPED_TRACE(levelIdx);
    core->Warmup(levelIdx);
    const LevelLook& look = *looks->LookOf(levelIdx);
    seen.push_back(&look);
    EXPECT_EQ(camera->skyTop, look.skyTop);
    EXPECT_EQ(camera->skyHorizon, look.skyHorizon);
    EXPECT_EQ(sun->ambientSky, look.ambientSky);
    int painted = 0;
    for (const auto& section : core->CurrentLevel()) {
      const std::string name = section->Owner().name;
      for (const LookSurface* surface : section->Owner().FindAllDown<LookSurface>(true)) {
        // Stops the test before a slot past the end of the palette is used as an index.
        ASSERT_LT(surface->slot, static_cast<int>(look.palette.size())) << name;
        EXPECT_EQ(ColourOf(*surface), look.palette[static_cast<std::size_t>(surface->slot)])
            << name << " " << surface->Owner().name;
        ++painted;
      }
      const std::vector<PropSpot*> spots = section->Owner().FindAllDown<PropSpot>();
      EXPECT_FALSE(spots.empty()) << name << " has no prop spot";
      for (const PropSpot* spot : spots) {
        // Exactly one child, so neither a bare spot nor two props on top of each other pass.
        ASSERT_EQ(spot->Owner().ChildCount(), 1) << name << " " << spot->Owner().name;
        const std::string prop = spot->Owner().Child(0)->name;
        bool ofThisLook = false;
        // Props are matched to the look's kinds by object name; one match is enough.
        for (const auto& kind : look.props) ofThisLook |= kind->Owner().name == prop;
        EXPECT_TRUE(ofThisLook) << name << " stands a " << prop;
      }
    }
    // Without this, a level with no painted surface at all would pass the loop above.
    EXPECT_GT(painted, 0);
  }
  // The checks above compare each level with its own look, so they prove a change only if the
  // looks themselves differ.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[0]->skyTop, seen[2]->skyTop);
}

}  // namespace
