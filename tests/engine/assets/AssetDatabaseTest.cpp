/*
 * Loads templates, scenes and single assets through AssetDatabase and checks what is built, what
 * runs and which problems are reported. Content comes from the fixture folder or, where a test
 * needs a broken or unusual file, from a MemorySource. The fixture components write their
 * lifecycle calls to a shared Journal(), so a test clears it before the step it watches and then
 * compares the exact order. Problems are compared as text, which fixes the file, the place in the
 * JSON and the wording.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuiltIn.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/engine/assets/ComponentFixtures.h"

using engine::AssetDatabase;
using engine::SceneObject;
using engine::Vec3;
using fixture::BigProbe;
using fixture::Journal;
using fixture::Probe;
using fixture::TuningDef;

namespace {

const char* kRoot = PUFFBALL_TEST_FIXTURES "/assets";

bool Near(Vec3 a, Vec3 b) {
  return glm::length(a - b) < 1e-4f;
}

}  // namespace

// Probe and BigProbe refer to each other, and so do the template and its tuning asset. No order of
// loading could satisfy such references one by one, so they have to be resolved once the objects
// exist.
TEST(AssetDatabase, TemplateIsBuiltDormantWithItsReferencesResolved) {
  Journal().clear();
  AssetDatabase db(kRoot);
  SceneObject* enemy = db.LoadTemplate("templates/Enemy.template.json");
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(db.Problems().empty()) << engine::FormatProblems(db.Problems());
  EXPECT_TRUE(Journal().empty());  // a template never runs
  EXPECT_FALSE(enemy->GetScene().IsLive());

  EXPECT_EQ(enemy->name, "Enemy");
  EXPECT_EQ(enemy->Layer(), 8);
  EXPECT_TRUE(Near(enemy->GetTransform().LocalPosition(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Near(enemy->GetTransform().LocalEuler(), Vec3(0, 90, 0)));
  EXPECT_TRUE(Near(enemy->GetTransform().LocalScale(), Vec3(2)));
  SceneObject* body = enemy->FindChild("Body");
  ASSERT_NE(body, nullptr);
  SceneObject* head = body->FindChild("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_FALSE(head->ActiveSelf());
  SceneObject* gun = enemy->FindChild("Gun");

  auto* probe = enemy->Get<Probe>();
  auto* big = head->Get<BigProbe>();
  ASSERT_TRUE(probe && big && gun);
  EXPECT_EQ(probe->difficulty, 3);
  EXPECT_EQ(probe->buddy.TryGet(), big);
  EXPECT_EQ(probe->object.TryGet(), head);
  ASSERT_EQ(probe->waypoints.size(), 3u);
  EXPECT_EQ(probe->waypoints[0].TryGet(),
            &body->GetTransform());  // an object id serves a transform
  EXPECT_EQ(probe->waypoints[1].TryGet(), &head->GetTransform());
  EXPECT_FALSE(probe->waypoints[2].IsSet());
  ASSERT_EQ(probe->links.size(), 1u);
  EXPECT_EQ(probe->links[0].where.TryGet(), &head->GetTransform());
  EXPECT_EQ(probe->links[0].weight, 4);
  ASSERT_EQ(probe->onPoke.Bindings().size(), 1u);
  EXPECT_EQ(probe->onPoke.Bindings()[0].target.TryGet(), big);
  EXPECT_EQ(big->size, 3.0f);
  EXPECT_EQ(big->buddy.TryGet(), probe);
  EXPECT_EQ(big->object.TryGet(), enemy);
  EXPECT_FALSE(gun->Get<Probe>()->Enabled());

  // The asset and the template name each other; both are loaded once.
  ASSERT_TRUE(probe->tuning);
  EXPECT_EQ(probe->tuning->speed, 2.5f);
  EXPECT_EQ(probe->tuning->levels, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(probe->tuning->prefab.TryGet(), enemy);
  EXPECT_EQ(probe->tuning->Path(), "tuning/Tuning.asset.json");
  EXPECT_EQ(probe->tuning->name, "Tuning");
  // The same file spelled with `./` yields the same object, so different spellings of a path must
  // not load it twice.
  EXPECT_EQ(db.Load<TuningDef>("tuning/./Tuning.asset.json"), probe->tuning.TryGet());
  // An equal instance id shows that a second load hands back the object already built.
  const int id = enemy->InstanceId();
  EXPECT_EQ(db.LoadTemplate("templates/Enemy.template.json")->InstanceId(), id);
  EXPECT_EQ(db.LoadTemplate<Probe>("templates/Enemy.template.json"), probe);
  EXPECT_EQ(db.PathOf(*enemy), "templates/Enemy.template.json");
}

// Loading Section brings in Enemy as well; asking for Enemy afterwards returns that very object,
// so references and direct loads share one copy.
TEST(AssetDatabase, TemplatesReachOtherTemplatesByPath) {
  AssetDatabase db(kRoot);
  auto* section = db.LoadTemplate<Probe>("templates/Section.template.json");
  ASSERT_NE(section, nullptr);
  SceneObject* enemy = db.LoadTemplate("templates/Enemy.template.json");
  EXPECT_EQ(section->object.TryGet(), enemy);
  EXPECT_EQ(section->buddy.TryGet(), enemy->Get<Probe>());  // the component on the root
  ASSERT_EQ(section->waypoints.size(), 2u);
  EXPECT_EQ(section->waypoints[1]->LocalPosition(), Vec3(0, 0, 10));
  EXPECT_EQ(section->Owner().name, "Section");
  EXPECT_TRUE(db.Problems().empty()) << engine::FormatProblems(db.Problems());
}

TEST(AssetDatabase, SceneRunsItsLifecycleOnlyOnceItIsComplete) {
  engine::Runtime runtime;
  AssetDatabase db(kRoot);
  Journal().clear();
  const auto roots = db.LoadScene("scenes/Level.scene.json", runtime.GetScene());
  EXPECT_TRUE(db.Problems().empty()) << engine::FormatProblems(db.Problems());
  ASSERT_EQ(roots.size(), 2u);
  // Manager is created first and yet sees Child, so references are resolved before the first
  // OnCreate runs. Manager gets both OnCreate and OnEnabled before Child gets either.
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Manager.OnCreate buddy=Child object=Child", "Manager.OnEnabled",
                           "Child.OnCreate buddy=Manager object=-", "Child.OnEnabled"}));
  EXPECT_FALSE(roots[1]->ActiveSelf());
  EXPECT_FALSE(roots[1]->Get<Probe>()->Created());

  auto* manager = roots[0]->Get<Probe>();
  ASSERT_TRUE(manager->tuning);
  EXPECT_EQ(manager->tuning.TryGet(), db.Load<TuningDef>("tuning/Tuning.asset.json"));
  // Drops the entries made by the load, so that only the event's call is left. The event passes no
  // arguments, so the text "hello" comes from the stored binding.
  Journal().clear();
  manager->onPoke.Invoke();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Child.Say hello"}));
}

// One dangling id is enough to hold the scene back: the caller still gets the root object, but it
// is inactive and no lifecycle call reaches its component.
TEST(AssetDatabase, ABrokenSceneIsBuiltButNeverRuns) {
  engine::Runtime runtime;
  auto source = std::make_unique<engine::MemorySource>();
  source->Add(
      "s/Bad.scene.json",
      R"({"objects": [{"name": "A", "components": [{"type": "Probe", "buddy": {"ref": 4}}]}]})");
  AssetDatabase db(std::move(source));
  db.SetLogProblems(false);
  Journal().clear();
  const auto roots = db.LoadScene("s/Bad.scene.json", runtime.GetScene());
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_FALSE(roots[0]->ActiveSelf());
  EXPECT_TRUE(Journal().empty());
  // Before the message stand the file and then the keys and array indices that lead down to the
  // bad value.
  EXPECT_EQ(
      engine::FormatProblems(db.Problems()),
      "s/Bad.scene.json: /objects/0/components/0/buddy/ref: no object or component has id 4\n");
}

// All three OnEdited calls come before the first OnCreate. Asleep belongs to the inactive root, so
// it gets OnEdited but neither OnCreate nor OnEnabled.
TEST(AssetDatabase, AuthoringModeTellsEveryLoadedComponentBeforeItsLifecycle) {
  engine::Runtime runtime({.authoring = true});
  AssetDatabase db(kRoot);
  Journal().clear();
  db.LoadScene("scenes/Level.scene.json", runtime.GetScene());
  EXPECT_EQ(
      Journal(),
      (std::vector<std::string>{
          "Manager.OnEdited buddy=Child object=Child", "Child.OnEdited buddy=Manager object=-",
          "Asleep.OnEdited buddy=- object=-", "Manager.OnCreate buddy=Child object=Child",
          "Manager.OnEnabled", "Child.OnCreate buddy=Manager object=-", "Child.OnEnabled"}));
}

TEST(AssetDatabase, BuiltInResourcesComeFromTheSharedRoot) {
  AssetDatabase::SetSharedRoot(kRoot);
  EXPECT_NE(engine::BuiltIn::Load<fixture::EmptyDef>("Empty"), nullptr);
  {
    engine::LogCapture log(true);
    EXPECT_EQ(engine::BuiltIn::Load<fixture::EmptyDef>("Version"), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "builtin/Version.asset.json: /: missing file"));
    // This file exists but holds another type, so the result is null with an error rather than a
    // wrongly typed pointer.
    EXPECT_EQ(engine::BuiltIn::Load<TuningDef>("Empty"), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "builtin/Empty.asset.json: /type: 'builtin/Empty.asset.json' is an "
                        "EmptyDef, not a TuningDef"));
  }
  // The shared root is static and outlives this test, so it is emptied again for the tests that
  // follow.
  AssetDatabase::SetSharedRoot({});
}

TEST(AssetDatabase, DefaultRootFallsBackToTheSourceAssets) {
  // Nothing named "assets" sits beside the test program.
  EXPECT_EQ(AssetDatabase::DefaultRoot(), std::filesystem::path(PUFFBALL_SOURCE_ASSETS));
}

TEST(AssetDatabase, OtherKindsOfFileGoThroughRegisteredLoaders) {
  struct Note : engine::Asset {
    std::string text;
  };
  // A loader is registered for the class, not for one database, and is picked by the file's
  // ending.
  AssetDatabase::AddLoader(
      ".note", [](const std::string&, const std::string& bytes, std::vector<engine::Problem>&) {
        auto note = std::make_unique<Note>();
        note->text = bytes;
        return note;
      });
  auto source = std::make_unique<engine::MemorySource>();
  source->Add("a/hello.note", "hi there");
  source->Add("a/user.asset.json", R"({"type": "TuningDef", "prefab": {"asset": "a/hello.note"}})");
  AssetDatabase db(std::move(source));
  db.SetLogProblems(false);
  auto* note = dynamic_cast<Note*>(db.LoadAsset("a/hello.note"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text, "hi there");
  // The loader fills in only the text; the name comes from the file name without its ending.
  EXPECT_EQ(note->name, "hello");
  // A reference to an asset of the wrong kind stays null, while the asset that holds it still
  // loads.
  EXPECT_EQ(db.Load<TuningDef>("a/user.asset.json")->prefab.TryGet(), nullptr);
  EXPECT_EQ(engine::FormatProblems(db.Problems()),
            "a/user.asset.json: /prefab/asset: 'a/hello.note' is a Note, not a SceneObject\n");
}
