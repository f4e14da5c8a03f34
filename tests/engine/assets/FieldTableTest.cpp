/*
 * Checks that a component type's table of fields and methods can be used by name: to list and
 * reach members, to create components, and to run methods bound to events. The tests that make
 * scene objects first put a Runtime on the stack, which the objects are never handed explicitly.
 * The fixture components write their calls to the shared Journal, so a test that compares it has
 * to clear it first.
 */
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/assets/ComponentFixtures.h"

using fixture::BigProbe;
using fixture::Journal;
using fixture::Probe;

namespace {

// Keeps the order of Fields(), so comparing the result checks the order of the table as well as
// its content.
std::vector<std::string> Names(const engine::TypeInfo& info) {
  std::vector<std::string> names;
  for (const engine::FieldInfo* f : info.Fields()) names.push_back(f->Name());
  return names;
}

}  // namespace

TEST(FieldTable, ComponentTablesListBaseFieldsFirstWithTheirFlags) {
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("BigProbe");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsComponent());
  EXPECT_EQ(info->Base(), engine::TypeRegistry::Instance().Find<Probe>());
  EXPECT_TRUE(info->DerivesFrom(*engine::TypeRegistry::Instance().Find<engine::Component>()));
  EXPECT_EQ(Names(*info), (std::vector<std::string>{"difficulty", "buddy", "object", "waypoints",
                                                    "links", "tuning", "onPoke", "onCount",
                                                    "LowestPointY", "hidden", "size"}));
  EXPECT_EQ(info->FindField("waypoints")->Kind(), engine::FieldKind::List);
  EXPECT_EQ(info->FindField("onPoke")->Kind(), engine::FieldKind::Event);
  // Authored and stored are separate flags: this field may not be set in asset files, yet it is
  // kept in stored data.
  EXPECT_FALSE(info->FindField("hidden")->Authored());
  EXPECT_TRUE(info->FindField("hidden")->Stored());
  ASSERT_NE(info->FindMethod("Poke"), nullptr);  // inherited
  EXPECT_EQ(info->FindMethod("Scale")->Param(), engine::ParamKind::Float);
  EXPECT_EQ(info->FindMethod("Nope"), nullptr);
}

TEST(FieldTable, FactoryMakesComponentsThatRunOnlyTheCallsTheyOverride) {
  engine::Runtime runtime;
  Journal().clear();
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("Probe");
  auto* object = engine::SceneObject::Create("p");
  auto component = info->CreateComponent();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(info->ComponentCalls(), engine::detail::CallsOf<Probe>());
  // Attach takes over the component, so the pointer to work with is the one it returns. The call
  // set goes in beside it and decides which of the runtime's lists the component joins.
  auto* probe = dynamic_cast<Probe*>(object->Attach(std::move(component), info->ComponentCalls()));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.OnCreate buddy=- object=-", "p.OnEnabled"}));
  // The component is on the FRAME list and not on STEP, so a type is registered only for calls in
  // its own set.
  EXPECT_EQ(runtime.RegisteredCount(engine::Runtime::CallList::FRAME), 1);
  EXPECT_EQ(runtime.RegisteredCount(engine::Runtime::CallList::STEP), 0);

  // Fields reach the private member through the table.
  probe->SetLowest(4);
  // As works on an untyped address, so the component goes through Cast of the same TypeInfo first.
  EXPECT_EQ(info->FindField("LowestPointY")->As<int>(info->Cast(probe)), 4);
  // The base type Component is registered and can be found, but creating one yields null.
  EXPECT_EQ(engine::TypeRegistry::Instance().Find("Component")->CreateComponent(), nullptr);
}

// Typed access checks the member's type, for a type's own field and an inherited one alike.
TEST(FieldTable, TypedAccessRefusesAnotherTypeNamingTheFieldAndBoth) {
  engine::Runtime runtime;
  auto* probe = engine::SceneObject::Create("p")->Add<BigProbe>();
  probe->SetLowest(4);
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find<BigProbe>();
  const engine::FieldInfo* field = info->FindField("LowestPointY");
  void* object = info->Cast(probe);
  EXPECT_EQ(field->As<int>(object), 4);
  // The non-const overload returns a reference into the object: the 9 written here is read back
  // through the const overload below.
  field->As<int>(object) = 9;
  EXPECT_EQ(field->As<int>(static_cast<const void*>(object)), 9);
  try {
    (void)field->As<float>(object);
    ADD_FAILURE() << "a float read of an int field went through";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "field 'LowestPointY' holds int, not float");
  }
  EXPECT_THROW((void)info->FindField("buddy")->As<engine::Ref<engine::Component>>(object),
               std::logic_error);
}

TEST(BoundEvent, BindingsRunAfterListenersWithTheirArguments) {
  engine::Runtime runtime;
  Journal().clear();
  auto* a = engine::SceneObject::Create("a")->Add<Probe>();
  auto* b = engine::SceneObject::Create("b")->Add<BigProbe>();
  // Creating the components has written to the journal too. This second clear leaves only what
  // Invoke causes.
  Journal().clear();

  a->onCount.Add([](int n) { Journal().push_back("listener " + std::to_string(n)); });
  a->onCount.AddBinding(b, "SetDifficulty");           // takes the event's argument
  a->onCount.AddBinding(b, "Say", std::string("hi"));  // constant
  a->onCount.AddBinding(a, "Scale", 2);                // an int serves a float
  a->onCount.AddBinding(b, "Poke");                    // inherited, no argument
  a->onCount.AddBinding(b, "Grow");
  // Bindings run in the order they were added. The 5 goes to SetDifficulty, which has no constant
  // of its own, while Say and Scale get their constants "hi" and 2, the latter arriving as the
  // float 2.000000.
  a->onCount.Invoke(5);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"listener 5", "b.Say hi", "a.Scale 2.000000", "b.Poke"}));
  EXPECT_EQ(b->difficulty, 5);
  EXPECT_EQ(b->size, 4.0f);
  EXPECT_TRUE(a->onCount.HasListeners());
  a->onCount.Clear();
  EXPECT_FALSE(a->onCount.HasListeners());
  EXPECT_EQ(a->onCount.Bindings().size(), 5u);  // Clear keeps the bindings
}

TEST(BoundEvent, BadBindingsAreExplainedAndSkipped) {
  engine::Runtime runtime;
  auto* a = engine::SceneObject::Create("a")->Add<Probe>();
  auto* b = engine::SceneObject::Create("b")->Add<Probe>();
  struct Case {
    engine::EventBinding binding;
    std::string why;
  };
  const Case cases[] = {
      {{b, "Jump", {}}, "Probe has no method 'Jump'"},
      {{b, "Poke", 3}, "method 'Poke' of Probe takes no argument"},
      {{b, "Say", 3}, "method 'Say' of Probe takes a string, not an int"},
      {{b, "SetDifficulty", {}},
       "method 'SetDifficulty' of Probe takes an int; give it an \"argument\""},
      {{nullptr, "Poke", {}}, "the binding has no target"},
      {{b, "Poke", {}}, ""},
  };
  // CheckBinding explains a binding without running it; an empty string means it can run.
  for (const Case& c : cases) EXPECT_EQ(a->onPoke.CheckBinding(c.binding), c.why);

  engine::LogCapture log(true);
  a->onPoke.AddBinding(b, "Jump");
  // onPoke passes no argument, so a method that takes an int needs the constant given here. It
  // also stands after the bad "Jump" binding, so the 8 shows that a skipped binding does not stop
  // later ones.
  a->onPoke.AddBinding(b, "SetDifficulty", 8);
  a->onPoke.Invoke();
  EXPECT_EQ(b->difficulty, 8);
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Warning, "Event binding skipped: Probe has no method 'Jump'"));

  // Destroying the owner takes b with it. The bindings stay in the event but now count as having
  // no target, so Invoke warns instead of calling into a dead component.
  engine::DestroyNow(&b->Owner());
  a->onPoke.Invoke();
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Warning, "Event binding skipped: the binding has no target"));
}
