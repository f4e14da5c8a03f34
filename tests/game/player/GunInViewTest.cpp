// The shipped rig's gun reads as a gun at every screen shape the game is played at: its barrel,
// muzzle, shroud and sight are wholly on screen in the fitted view and its body shows big
// enough to see, low and right, leaving the middle of the view to the enemies.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ProjectSettings.h"
#include "engine/platform/App.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshView.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"
#include "tests/engine/platform/TempFolder.h"
#include "toolkit/utils/CameraUtils.h"

namespace {

using Varn::LumoToolkit::CameraUtils;

struct ScreenSize {
  int width, height;
};
// 9:16, 19.5:9, 20:9 and 21:9 phones, and a 3:4 tablet.
constexpr std::array<ScreenSize, 5> kScreens = {
    {{540, 960}, {540, 1170}, {540, 1200}, {540, 1260}, {600, 800}}};

TEST(GunInView, TheRigsGunShowsWholeLowAndRightAtEveryScreenShape) {
  testing_support::TempFolder data;
  engine::LogCapture quiet(true);
  engine::App::SetDataFolder(data.Path());
  engine::Random::Seed(5);
  engine::Runtime runtime;
  engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
  engine::ProjectSettings::ApplyFrom(db);
  db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
  ASSERT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
  runtime.Frame();  // the app controller warms up level 1 with its rig
  const engine::Camera* camera = engine::Camera::Main();
  const CoreController* core = runtime.GetScene().FindFirst<CoreController>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(core->CurrentPlayer(), nullptr);
  const Player& rig = *core->CurrentPlayer();
  ASSERT_FALSE(rig.weapons.empty());
  const engine::SceneObject& gun = rig.weapons[0]->Owner();

  // The body's back end may run off the screen's edge, as a held gun's does.
  const std::vector<std::string> whole = {"Barrel", "Tip", "Shroud", "Sight"};
  for (const ScreenSize& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    const engine::Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    for (const std::string& name : whole) {
      const engine::SceneObject* piece = gun.FindChild(name);
      ASSERT_NE(piece, nullptr) << name;
      const engine::MeshView* mesh = piece->Get<engine::MeshView>();
      ASSERT_NE(mesh, nullptr) << name;
      const engine::MeshBounds& bounds = mesh->GetMesh().Bounds();
      EXPECT_TRUE(CameraUtils::IsBoxInViewport(viewProjection, piece->GetTransform().LocalToWorld(),
                                               bounds.min, bounds.max))
          << name << " is not wholly on screen";
    }
    // Where the body shows, in the view's -1 to 1 square: right of and below the centre, and
    // no speck (what of it is on screen).
    const engine::SceneObject* body = gun.FindChild("Body");
    const engine::MeshBounds& bounds = body->Get<engine::MeshView>()->GetMesh().Bounds();
    engine::Vec2 low(1.0f), high(-1.0f);
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 local((corner & 1) ? bounds.max.x : bounds.min.x,
                               (corner & 2) ? bounds.max.y : bounds.min.y,
                               (corner & 4) ? bounds.max.z : bounds.min.z);
      const engine::Vec4 clip =
          viewProjection * body->GetTransform().LocalToWorld() * engine::Vec4(local, 1.0f);
      const engine::Vec2 at = engine::Vec2(clip) / clip.w;
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
    EXPECT_GT(low.x, 0.1f) << "the gun reaches into the middle of the view";
    EXPECT_LT(high.y, -0.2f) << "the gun stands up into the view";
    const engine::Vec2 shownLow = glm::max(low, engine::Vec2(-1.0f));
    const engine::Vec2 shownHigh = glm::min(high, engine::Vec2(1.0f));
    EXPECT_GT((shownHigh.x - shownLow.x) * (shownHigh.y - shownLow.y), 0.04f)
        << "the gun is too small to read";
  }
}

}  // namespace
