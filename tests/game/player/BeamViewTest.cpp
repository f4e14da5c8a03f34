#include "game/player/BeamView.h"

#include <gtest/gtest.h>

#include "engine/anim/Particles.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineView.h"
#include "game/enemies/HitTarget.h"
#include "game/player/Weapon.h"
#include "tests/game/GameTestWorld.h"

namespace {

using engine::Vec3;

// A gun at the origin firing along +z with its beam's look, built inactive and then switched
// on, as a rig's copy is.
class BeamViewTest : public gametest::GameWorld {
 protected:
  static constexpr float kStep = 1.0f / 64.0f;

  BeamViewTest() {
    runtime.GetClock().stepLength = kStep;
    engine::SceneObject* game = runtime.GetScene().FindRoot("Game");
    def->weaponDef = WeaponDef{2 * kStep, 0.25f, 40.0f};
    gun = engine::SceneObject::Create("Gun", game, false);
    muzzle = engine::SceneObject::Create("Muzzle", gun);
    weapon = gun->Add<Weapon>();
    weapon->shootOrigin = &muzzle->GetTransform();
    view = gun->Add<BeamView>();
    view->weapon = weapon;
    view->core = engine::SceneObject::Create("Core", muzzle)->Add<engine::LineView>();
    view->halo = engine::SceneObject::Create("Halo", muzzle)->Add<engine::LineView>();
    flash = engine::SceneObject::Create("Flash", muzzle)->Add<engine::Particles>();
    flash->simulationSpace = engine::SimulationSpace::WORLD;
    flash->playOnCreate = false;
    flash->startSpeed = {0.0f, 0.0f};
    view->hitFlash = flash;
    glow = engine::SceneObject::Create("Glow", muzzle);
    view->muzzleGlow = glow;
    gun->SetActive(true);

    auto* box = engine::SceneObject::Create("Part", game);
    box->GetTransform().SetPosition(Vec3(0, 0, 5));
    box->Add<engine::BoxCollider>();
    box->Add<HitTarget>()->maxScale = 1000;
  }

  bool Shown() const {
    return view->core->Enabled() && view->halo->Enabled() && glow->ActiveSelf();
  }

  engine::SceneObject* gun = nullptr;
  engine::SceneObject* muzzle = nullptr;
  engine::SceneObject* glow = nullptr;
  Weapon* weapon = nullptr;
  BeamView* view = nullptr;
  engine::Particles* flash = nullptr;
};

TEST_F(BeamViewTest, ShowsWhileFiringFromTheMuzzleToWhereTheShotStopped) {
  runtime.Frame();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(view->Firing());
  // Before the first shot the aim point lies its default reach ahead.
  EXPECT_NEAR(view->AimPoint().z, view->defaultReach, 1e-4f);

  weapon->SetIsShooting(true);
  runtime.Frame();
  ASSERT_GT(weapon->ShotCount(), 0);
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(glm::length(view->core->From() - Vec3(0)), 0.0f, 1e-4f);
  EXPECT_NEAR(view->core->To().z, 4.5f, 1e-3f);  // the part's near face
  EXPECT_GT(flash->ParticleCount(), 0);
  EXPECT_NEAR(flash->Live()[0].position.z, 4.5f, 1e-3f);

  // Turned to the right: the band follows the muzzle at the reach of the last shot.
  gun->GetTransform().SetEuler(Vec3(0, 90, 0));
  runtime.Frame();
  EXPECT_NEAR(view->core->To().x, 40.0f, 1e-3f);  // nothing to the right stops the beam
  EXPECT_NEAR(view->core->To().z, 0.0f, 1e-3f);

  weapon->SetIsShooting(false);
  runtime.Frame();
  EXPECT_FALSE(Shown());
  EXPECT_NEAR(view->AimPoint().x, view->defaultReach, 1e-3f);
}

}  // namespace
