#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/engine/assets/ComponentFixtures.h"

using engine::SceneObject;
using engine::Vec3;
using fixture::BigProbe;
using fixture::Journal;
using fixture::Probe;

namespace {

const char* kRoot = PUFFBALL_TEST_FIXTURES "/assets";

class CloneTest : public ::testing::Test {
 protected:
  CloneTest() : db_(kRoot) {
    enemy_ = db_.LoadTemplate("templates/Enemy.template.json");
    container_ = SceneObject::Create("Container");
    Journal().clear();
  }

  engine::Runtime runtime_;
  engine::AssetDatabase db_;
  SceneObject* enemy_ = nullptr;
  SceneObject* container_ = nullptr;
};

}  // namespace

TEST_F(CloneTest, InsideReferencesGoToTheCopyOutsideOnesStay) {
  ASSERT_NE(enemy_, nullptr);
  auto* templateProbe = enemy_->Get<Probe>();
  templateProbe->SetHidden(5);  // stored, not authored: copied
  templateProbe->SetLowest(7);  // runtime only: not copied
  SceneObject* outside = SceneObject::Create("Outside");
  SceneObject* doomed = SceneObject::Create("Doomed");
  auto* gunProbe = enemy_->FindChild("Gun")->Get<Probe>();
  gunProbe->object = outside;
  gunProbe->waypoints = {&doomed->GetTransform(), &enemy_->GetTransform()};
  engine::DestroyNow(doomed);

  SceneObject* copy =
      engine::Clone(*enemy_, container_, Vec3(1, 2, 3), engine::IdentityQuat(), true);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, enemy_);
  EXPECT_EQ(copy->name, "Enemy");
  EXPECT_EQ(copy->Parent(), container_);
  EXPECT_EQ(copy->Layer(), 8);
  SceneObject* head = copy->FindChild("Body")->FindChild("Head");
  SceneObject* gun = copy->FindChild("Gun");
  auto* probe = copy->Get<Probe>();
  auto* big = head->Get<BigProbe>();
  ASSERT_TRUE(probe && big && gun);

  EXPECT_EQ(probe->buddy.TryGet(), big);
  EXPECT_EQ(probe->object.TryGet(), head);
  ASSERT_EQ(probe->waypoints.size(), 3u);
  EXPECT_EQ(probe->waypoints[0].TryGet(), &copy->FindChild("Body")->GetTransform());
  EXPECT_EQ(probe->waypoints[1].TryGet(), &head->GetTransform());
  EXPECT_FALSE(probe->waypoints[2].IsSet());
  EXPECT_EQ(probe->links[0].where.TryGet(), &head->GetTransform());  // inside a nested record
  EXPECT_EQ(probe->links[0].weight, 4);
  EXPECT_EQ(probe->onPoke.Bindings()[0].target.TryGet(), big);        // inside a bound event
  EXPECT_EQ(probe->tuning.TryGet(), templateProbe->tuning.TryGet());  // an asset: kept
  EXPECT_EQ(big->buddy.TryGet(), probe);
  EXPECT_EQ(big->object.TryGet(), copy);
  EXPECT_EQ(big->size, 3.0f);
  EXPECT_EQ(probe->Hidden(), 5);
  EXPECT_EQ(probe->Lowest(), 0);

  auto* gunCopy = gun->Get<Probe>();
  EXPECT_FALSE(gunCopy->Enabled());
  EXPECT_EQ(gunCopy->object.TryGet(), outside);
  ASSERT_EQ(gunCopy->waypoints.size(), 2u);
  EXPECT_TRUE(gunCopy->waypoints[0].IsDestroyed());
  EXPECT_EQ(gunCopy->waypoints[1].TryGet(), &copy->GetTransform());

  // The template is untouched and still dormant.
  EXPECT_EQ(templateProbe->buddy->Owner().GetScene().IsLive(), false);
  EXPECT_EQ(db_.LoadTemplate("templates/Enemy.template.json"), enemy_);

  // A bound event of the copy calls into the copy.
  probe->onPoke.Invoke();
  EXPECT_EQ(big->difficulty, 9);
  EXPECT_EQ(enemy_->FindChild("Body")->FindChild("Head")->Get<BigProbe>()->difficulty, 0);
}

TEST_F(CloneTest, LifecycleRunsAfterRemappingParentsFirstWhereActive) {
  SceneObject* copy = engine::Clone(*enemy_, container_, Vec3(0), engine::IdentityQuat(), true);
  ASSERT_NE(copy, nullptr);
  // Head is inactive in the template, so its BigProbe waits; the Gun's disabled probe is
  // created but not enabled.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Enemy.OnCreate buddy=Head object=Head", "Enemy.OnEnabled",
                                      "Gun.OnCreate buddy=Head object=-"}));
  Journal().clear();
  copy->FindChild("Body")->FindChild("Head")->SetActive(true);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Head.OnCreate buddy=Enemy object=Enemy", "Head.OnEnabled"}));

  // An inactive copy runs nothing until it is activated.
  Journal().clear();
  SceneObject* asleep = engine::Clone(*enemy_, container_, Vec3(0), engine::IdentityQuat(), false);
  EXPECT_TRUE(Journal().empty());
  asleep->SetActive(true);
  EXPECT_EQ(Journal().front(), "Enemy.OnCreate buddy=Head object=Head");

  // Under an inactive parent the copy waits for the parent.
  Journal().clear();
  container_->SetActive(false);
  SceneObject* waiting = engine::Clone(*enemy_, container_, Vec3(0), engine::IdentityQuat(), true);
  EXPECT_TRUE(waiting->ActiveSelf());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(CloneTest, PlacementAndTheTypedHelper) {
  const engine::Quat turn = engine::EulerToQuat(Vec3(0, 45, 0));
  auto* probe = engine::Clone(enemy_->Get<Probe>(), container_, Vec3(4, 5, 6), turn, false);
  ASSERT_NE(probe, nullptr);
  EXPECT_NE(probe, enemy_->Get<Probe>());
  EXPECT_EQ(&probe->Owner(), container_->Child(0));
  const engine::Transform& t = probe->GetTransform();
  EXPECT_EQ(t.LocalPosition(), Vec3(4, 5, 6));
  EXPECT_EQ(t.LocalRotation(), turn);
  EXPECT_EQ(t.LocalScale(), Vec3(2));  // kept from the template
  EXPECT_FALSE(probe->Owner().ActiveSelf());

  // The all-zero rotation the pools pass means "unrotated".
  SceneObject* zero = engine::Clone(*enemy_, container_, Vec3(0), engine::Quat(0, 0, 0, 0), true);
  EXPECT_EQ(zero->GetTransform().LocalRotation(), engine::IdentityQuat());

  // The short form keeps the template's own placement and flag.
  enemy_->SetActive(false);
  SceneObject* same = engine::Clone(*enemy_, container_);
  EXPECT_FALSE(same->ActiveSelf());
  EXPECT_EQ(same->GetTransform().LocalPosition(), Vec3(0, 1, 0));
  EXPECT_LT(glm::length(same->GetTransform().LocalEuler() - Vec3(0, 90, 0)), 1e-3f);
  // A component below the root: the copy of its object is made and its match returned.
  auto* big =
      engine::Clone(enemy_->FindChild("Body")->FindChild("Head")->Get<BigProbe>(), container_);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Owner().name, "Head");
  EXPECT_EQ(big->Owner().Parent(), container_);
  ASSERT_TRUE(big->object);
  EXPECT_FALSE(big->object->GetScene().IsLive());  // the template root lies outside the copy
}

TEST_F(CloneTest, LiveObjectsCloneTheSameWayEvenIntoThemselves) {
  SceneObject* live = engine::Clone(*enemy_, container_, Vec3(0), engine::IdentityQuat(), true);
  Journal().clear();
  SceneObject* body = live->FindChild("Body");
  SceneObject* copy = engine::Clone(*live, body, Vec3(0), engine::IdentityQuat(), true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), body);
  EXPECT_EQ(body->ChildCount(), 2);                     // Head and the copy, nothing more
  EXPECT_EQ(copy->FindChild("Body")->ChildCount(), 1);  // the copy holds no copy of itself
  EXPECT_EQ(copy->Get<Probe>()->buddy->Owner().Parent()->Parent(), copy);
  EXPECT_EQ(Journal().front(), "Enemy.OnCreate buddy=Head object=Head");
  EXPECT_FALSE(live->Get<Probe>()->buddy->Owner().IsBelow(copy));
}

TEST_F(CloneTest, ComponentsWithoutATableAreLeftOutAndSaid) {
  struct Plain : engine::Component {};
  SceneObject* original = SceneObject::Create("Odd");
  original->Add<Plain>();
  original->Add<Probe>();
  engine::LogCapture log(true);
  SceneObject* copy = engine::Clone(*original, container_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ComponentCount(), 2);  // the transform and the probe
  EXPECT_NE(copy->Get<Probe>(), nullptr);
  EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "Clone left out a"));
}
