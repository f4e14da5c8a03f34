/*
 * Checks the life of pooled copies: InstantiatePrefab takes a free copy or makes a new one, and
 * releasing parks it inactive under the container for reuse. PoolsTest builds one template, one
 * manager and a holder, and PoolRecorder counts the notifications each copy receives. Further
 * tests cover clearing, destruction, misuse warnings and running without a manager. The last ones
 * load an authored scene that preloads its pools and switch the application to authoring mode, in
 * and out of play.
 */
#include "toolkit/pooling/PoolsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace toolkit_tests {

/// Counts its pool notifications and its creation.
class PoolRecorder : public engine::Component, public Varn::LumoToolkit::PooledObjectListener {
  ENGINE_TYPE(PoolRecorder)

 public:
  // Stays at 1 when a copy is reused, while resets grows with every request and releases with
  // every accepted release.
  int created = 0;
  int resets = 0;
  int releases = 0;
  void OnCreate() override { ++created; }
  void OnRelease() override { ++releases; }
  void OnReset() override { ++resets; }
};

/// Starts routines for a test.
class RoutineHost : public engine::Component {
  ENGINE_TYPE(RoutineHost)
};

}  // namespace toolkit_tests

ENGINE_FIELDS(toolkit_tests::PoolRecorder, engine::Component) {}
ENGINE_FIELDS(toolkit_tests::RoutineHost, engine::Component) {}

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using Varn::LumoToolkit::Pooling::PooledObject;
using Varn::LumoToolkit::Pooling::PoolsManager;

constexpr std::string_view kNotUsed = "Releasing a non used object";
constexpr std::string_view kNoPool = "Releasing used object but no pool found";
constexpr std::string_view kNoManager =
    "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene";

// A manager field set the way the loader sets it.
template <class M>
M& ManagerField(PoolsManager& manager, std::string_view name) {
  // Looks the field up by its registered name and returns a reference into the manager itself, so
  // assigning to the result sets the field. M has to be the field's own type.
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find<PoolsManager>();
  return info->FindField(name)->As<M>(&manager);
}

// A pooled template "Bullet" (a dormant object, as the asset database holds them) with a
// listener on its root and one on an inactive child; a manager parking free copies under
// "Container"; and "Holder", where copies are requested.
class PoolsTest : public ::testing::Test {
 protected:
  // The options are passed through so that a derived fixture can start the runtime differently.
  explicit PoolsTest(engine::RuntimeOptions options = {}) : runtime(options) {
    bullet = SceneObject::CreateIn(library, "Bullet");
    bullet->Add<PooledObject>();
    templateRecorder = bullet->Add<PoolRecorder>();
    // Inactive in the template and therefore in each copy; its counters show that listeners on
    // inactive parts are not told.
    SceneObject::Create("Hidden", bullet, false)->Add<PoolRecorder>();

    // Kept inactive until poolsContainer is set, so that the manager wakes with its container in
    // place.
    managerObject = SceneObject::Create("Pools", nullptr, false);
    container = SceneObject::Create("Container", managerObject);
    manager = managerObject->Add<PoolsManager>();
    ManagerField<engine::Ref<engine::Transform>>(*manager, "poolsContainer") =
        &container->GetTransform();
    managerObject->SetActive(true);
    holder = SceneObject::Create("Holder");
  }

  // Passing the template's recorder returns the matching recorder on the copy. The rotation is a
  // zero quaternion, which is no valid rotation; the placement test expects the copy to end up
  // with the identity instead.
  PoolRecorder* Get(bool startActive = true, Vec3 position = Vec3(0.0f)) {
    return PoolsManager::InstantiatePrefab(templateRecorder, &holder->GetTransform(), position,
                                           engine::Quat(0.0f, 0.0f, 0.0f, 0.0f), startActive);
  }
  static PooledObject& Pooled(PoolRecorder* copy) { return *copy->Owner().Get<PooledObject>(); }
  static void Release(PoolRecorder* copy) { PoolsManager::ReleaseObject(&copy->Owner()); }
  static PoolRecorder& HiddenOf(PoolRecorder* copy) {
    return *copy->Owner().FindChild("Hidden")->Get<PoolRecorder>();
  }
  // A free copy meets three conditions together: marked unused, switched off itself, and moved
  // from the holder to the container.
  void ExpectFree(PoolRecorder* copy) {
    EXPECT_FALSE(Pooled(copy).Used());
    EXPECT_FALSE(copy->Owner().ActiveSelf());
    EXPECT_EQ(copy->Owner().Parent(), container);
  }

  engine::LogCapture log{true};  // first, so that it also hears the teardown
  engine::Runtime runtime;
  // A scene of its own, so the templates do not appear among the objects the runtime runs.
  engine::Scene library;  // dormant: holds the templates
  SceneObject* bullet = nullptr;
  PoolRecorder* templateRecorder = nullptr;
  SceneObject* managerObject = nullptr;
  SceneObject* container = nullptr;
  PoolsManager* manager = nullptr;
  SceneObject* holder = nullptr;
};

TEST_F(PoolsTest, CopiesAreNamedInOrderAndReusedOldestReleasedFirst) {
  PoolRecorder* first = Get();
  PoolRecorder* second = Get();
  EXPECT_EQ(first->Owner().name, "Bullet_0");
  EXPECT_EQ(second->Owner().name, "Bullet_1");
  // A pool is identified by the instance id of the template's root object.
  EXPECT_EQ(Pooled(first).PoolId(), bullet->InstanceId());
  EXPECT_TRUE(Pooled(first).Used());

  // Released in the opposite order to their creation, so that the reuse below can only follow the
  // order of release: second comes back before first. With no free copy left, the next request
  // makes Bullet_2, and reused copies keep their names.
  Release(second);
  Release(first);
  ExpectFree(second);
  ExpectFree(first);

  EXPECT_EQ(Get(), second);
  EXPECT_EQ(Get(), first);
  EXPECT_EQ(second->Owner().name, "Bullet_1");
  EXPECT_EQ(Get()->Owner().name, "Bullet_2");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(PoolsTest, CopiesArePlacedAndListenersOnActivePartsAreTold) {
  PoolRecorder* copy = Get(true, Vec3(1, 2, 3));
  EXPECT_EQ(copy->Owner().Parent(), holder);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(copy->GetTransform().LocalRotation(), engine::IdentityQuat());
  EXPECT_TRUE(copy->Owner().ActiveSelf());
  EXPECT_EQ(copy->created, 1);
  EXPECT_EQ(copy->resets, 1);

  Release(copy);
  EXPECT_EQ(copy->releases, 1);
  // A copy requested inactive is still placed and reset, so resets goes from 1 to 2 although the
  // object stays off.
  EXPECT_EQ(Get(false, Vec3(4, 5, 6)), copy);
  EXPECT_FALSE(copy->Owner().ActiveSelf());
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(4, 5, 6));
  EXPECT_EQ(copy->resets, 2);
  EXPECT_EQ(HiddenOf(copy).resets, 0);
  EXPECT_EQ(HiddenOf(copy).releases, 0);
}

TEST_F(PoolsTest, InactiveTemplateRequestedActiveGivesActiveCopy) {
  // The copy must be switched on without touching the template, which has to stay inactive for
  // later requests.
  bullet->SetActive(false);
  PoolRecorder* copy = Get(true);
  EXPECT_TRUE(copy->Owner().ActiveInHierarchy());
  EXPECT_EQ(copy->created, 1);
  EXPECT_FALSE(bullet->ActiveSelf());
}

TEST_F(PoolsTest, ReleasingTwiceWarnsOnceAndKeepsOneFreeEntry) {
  PoolRecorder* copy = Get();
  Release(copy);
  Release(copy);
  EXPECT_EQ(log.Count(LogLevel::Warning, kNotUsed), 1);
  EXPECT_EQ(copy->releases, 1);
  ExpectFree(copy);
  // If the second release had added the copy to the free list again, both requests would return
  // the same object to two users.
  EXPECT_EQ(Get(), copy);
  EXPECT_NE(Get(), copy);
}

TEST_F(PoolsTest, ReleasingIntoAnUnknownPoolWarnsAndLeavesTheCopy) {
  PoolRecorder* copy = Get();
  // Gives the copy an id that no pool has. The release must then leave it where it is, still
  // active under the holder.
  Pooled(copy).AddToPool(bullet->InstanceId() + 1000);
  PoolsManager::ReleasePooledObject(&Pooled(copy));
  EXPECT_EQ(log.Count(LogLevel::Warning, kNoPool), 1);
  EXPECT_TRUE(copy->Owner().ActiveSelf());
  EXPECT_EQ(copy->Owner().Parent(), holder);
  // Takes the made-up pool id off the copy before the fixture is torn down.
  Pooled(copy).RemoveFromPool();
}

TEST_F(PoolsTest, ClearDestroysEveryCopyQuietlyAndRestartsNames) {
  engine::Ref<PoolRecorder> used = Get();
  engine::Ref<PoolRecorder> free = Get();
  Release(free.Get());
  runtime.SendAppQuit();  // the manager clears on quit
  // The copies leave their pool at once but are destroyed only in the next frame. Being detached
  // by then, they do not cause the warning that destroying a pooled copy gives.
  EXPECT_EQ(Pooled(used.Get()).PoolId(), -1);
  runtime.Frame();
  EXPECT_TRUE(used.IsDestroyed());
  EXPECT_TRUE(free.IsDestroyed());
  // The manager stays usable after clearing, and numbering starts again from 0.
  EXPECT_EQ(Get()->Owner().name, "Bullet_0");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(PoolsTest, DestroyingTheManagerClearsQuietly) {
  // The two copies have different parents: the free one sits under the manager's container and
  // would go with it, but the used one is under the holder and goes only if the manager clears it.
  engine::Ref<PoolRecorder> used = Get();
  engine::Ref<PoolRecorder> free = Get();
  Release(free.Get());
  engine::DestroyNow(managerObject);
  runtime.Frame();
  EXPECT_TRUE(used.IsDestroyed());
  EXPECT_TRUE(free.IsDestroyed());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(PoolsTest, DestroyingThePooledCopyWarnsAndThePoolMovesOn) {
  PoolRecorder* copy = Get();
  Release(copy);
  engine::DestroyNow(&copy->Owner());
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Pooled object Bullet_0destroyed whereas not ready. You should not destroy a "
                      "pooled , but use the PoolsManager"),
            1);
  // The free list still knew the destroyed copy, so the request has to pass over it and make a new
  // one. The number goes on to 1 because the pool was not cleared.
  EXPECT_EQ(Get()->Owner().name, "Bullet_1");
}

TEST_F(PoolsTest, ReleaseAllPooledChildrenTakesInactiveCopiesAndSkipsFreeOnes) {
  PoolRecorder* active = Get(true);
  PoolRecorder* inactive = Get(false);
  // The copy placed under this inactive object checks that the search also goes down into branches
  // that are switched off.
  SceneObject* off = SceneObject::Create("Off", holder, false);
  PoolRecorder* deep = PoolsManager::InstantiatePrefab(templateRecorder, &off->GetTransform());
  // A fourth copy that is already free. The second call below walks the container, where all four
  // are now parked, and must not warn about releasing unused objects.
  Release(Get());

  PoolsManager::ReleaseAllPooledChildren(&holder->GetTransform());
  for (PoolRecorder* copy : {active, inactive, deep}) ExpectFree(copy);
  PoolsManager::ReleaseAllPooledChildren(&container->GetTransform());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(PoolsTest, DelayedReleaseWaitsScaledTime) {
  PoolRecorder* copy = Get();
  holder->Add<RoutineHost>()->StartRoutine(PoolsManager::DelayReleaseObject(&copy->Owner(), 0.1f));
  // With a step of 1/60 s, three frames make 0.05 s, short of the 0.1 s delay, and eight make
  // about 0.13 s, which is past it.
  runtime.RunFrames(3);
  EXPECT_TRUE(Pooled(copy).Used());
  runtime.RunFrames(5);
  ExpectFree(copy);
}

TEST_F(PoolsTest, SecondManagerIsReportedWithItsFullTypeName) {
  SceneObject::Create("More pools")->Add<PoolsManager>();
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "There is more than one instance of type "
                      "Varn::LumoToolkit::Pooling::PoolsManager"),
            1);
  // The manager that came first stays the one in use.
  EXPECT_EQ(PoolsManager::Instance().TryGet(), manager);
}

TEST_F(PoolsTest, WithoutManagerCopiesArePlainAndReleasesDestroy) {
  engine::DestroyNow(managerObject);
  engine::Ref<PoolRecorder> copy = Get(true, Vec3(0, 1, 0));
  // Checked before the second request below, so that the count covers a single instantiation.
  EXPECT_EQ(log.Count(LogLevel::Warning, kNoManager), 1);
  EXPECT_EQ(copy->Owner().name, "Bullet");
  // An id of -1 means that the copy belongs to no pool. Its plain name, without a number, shows
  // the same.
  EXPECT_EQ(Pooled(copy.Get()).PoolId(), -1);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(0, 1, 0));
  engine::Ref<PoolRecorder> inactive = Get(false);

  Release(copy.Get());
  // Reaches the inactive copy through its parent; without a pool to return to, it is destroyed as
  // well.
  PoolsManager::ReleaseAllPooledChildren(&holder->GetTransform());
  EXPECT_FALSE(copy.IsDestroyed());  // at the end of the frame
  runtime.Frame();
  EXPECT_TRUE(copy.IsDestroyed());
  EXPECT_TRUE(inactive.IsDestroyed());
}

TEST_F(PoolsTest, ObjectsWithoutPooledObjectAreDestroyedAtFrameEnd) {
  engine::Ref<SceneObject> plain = SceneObject::Create("Plain", holder);
  PoolsManager::ReleaseObject(plain.Get());
  EXPECT_FALSE(plain.IsDestroyed());
  runtime.Frame();
  EXPECT_TRUE(plain.IsDestroyed());
}

// The authored manager of a scene file preloads its entries in order; entries naming one
// template add up in one pool, and a count of 0 or less only registers the pool.
TEST(PoolsPreload, AuthoredEntriesMakeFreeCopiesInAdvance) {
  engine::LogCapture log(true);
  engine::Runtime runtime;
  // The macro has to be a string literal, as it is joined with the path behind it at compile time.
  engine::AssetDatabase db(PUFFBALL_TEST_FIXTURES "/toolkit/pooling");
  db.LoadScene("scenes/Pools.scene.json", runtime.GetScene());
  ASSERT_FALSE(db.HasProblems());
  PoolsManager* manager = PoolsManager::Instance().TryGet();
  ASSERT_NE(manager, nullptr);
  SceneObject* container = runtime.GetScene().FindRoot("Pools")->FindChild("Container");

  ASSERT_EQ(container->ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SceneObject* copy = container->Child(i);
    EXPECT_EQ(copy->name, "Bullet_" + std::to_string(i));
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_FALSE(copy->Get<PooledObject>()->Used());
    // A preloaded copy goes through one ordinary release on its way into the pool, so its
    // listeners have already been told once.
    EXPECT_EQ(copy->Get<toolkit_tests::PoolRecorder>()->releases, 1);
  }

  // Loading a template again must give the very object the scene's entries refer to, since the
  // prefabs are compared by address below.
  auto* bullet = db.LoadTemplate<PooledObject>("templates/Bullet.template.json");
  auto* spark = db.LoadTemplate<PooledObject>("templates/Spark.template.json");
  // Turns the present pools back into preload entries, one for each template: Bullet with its
  // three copies, and Spark with 0, as its pool exists but is empty.
  manager->SaveCurrentToPreloading();
  const auto& preload = manager->PreloadPrefabs();
  ASSERT_EQ(preload.size(), 2u);
  EXPECT_EQ(preload[0].prefab.TryGet(), bullet);
  EXPECT_EQ(preload[0].preloadCount, 3);
  EXPECT_EQ(preload[1].prefab.TryGet(), spark);
  EXPECT_EQ(preload[1].preloadCount, 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

// An authoring run (--editor) that plays a live scene pools like any other run.
class AuthoringPoolsTest : public PoolsTest {
 protected:
  // The base constructor has already built the runtime and activated the manager when authoring is
  // switched on here.
  AuthoringPoolsTest() : PoolsTest(engine::RuntimeOptions{1.0 / 60.0, true}) {
    engine::App::SetAuthoring(true);
  }
};

TEST_F(AuthoringPoolsTest, APlayingAuthoringRunPools) {
  engine::Ref<PoolRecorder> copy = Get();
  EXPECT_NE(Pooled(copy.Get()).PoolId(), -1);
  Release(copy.Get());
  // A release that only parks the copy is what tells pooling from the immediate destruction
  // outside play.
  EXPECT_FALSE(copy.IsDestroyed());
  EXPECT_FALSE(copy->Owner().ActiveSelf());
}

TEST_F(AuthoringPoolsTest, EditingOutsidePlayCopiesPlainlyAndDestroysAtOnce) {
  // Outside play the manager is passed over even though it exists: the copy is plain, no warning
  // is logged, and the release destroys it without waiting for a frame.
  engine::App::SetPlaying(false);
  engine::Ref<PoolRecorder> copy = Get();
  EXPECT_EQ(Pooled(copy.Get()).PoolId(), -1);
  EXPECT_EQ(copy->Owner().name, "Bullet");
  Release(copy.Get());
  EXPECT_TRUE(copy.IsDestroyed());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace toolkit_tests
