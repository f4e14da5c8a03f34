/*
 * Pins down how the three component lookups treat a reference that is empty, live or destroyed.
 * The lookups sit in one table behind a common signature, so the tests run the same steps on each
 * and vary only the expected outcome. Probe is the component searched for and Asker the one that
 * the search starts from.
 */
#include "toolkit/utils/ComponentsUtils.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

using Varn::LumoToolkit::ComponentsUtils;

struct Probe : engine::Component {};
struct Asker : engine::Component {};

using Lookup = std::function<bool(const engine::Component&, engine::Ref<Probe>&)>;

struct LookupCase {
  const char* name;
  Lookup lookup;
  // True if a destroyed reference is replaced by a new search, false if it is left as it is.
  bool researchesDestroyed;
};

const LookupCase kLookups[] = {
    {"own object",
     [](const engine::Component& parent, engine::Ref<Probe>& ref) {
       // This function also has a form without the reference argument, so its bare name would be
       // ambiguous as a table entry. The lambda picks the form.
       return ComponentsUtils::GetRequiredComponent(parent, ref);
     },
     true},
    {"children", ComponentsUtils::GetRequiredComponentInChildren<Probe>, false},
    {"parent", ComponentsUtils::GetRequiredComponentInParent<Probe>, false},
};

TEST(ComponentsUtils, OnlyTheOwnObjectLookupSearchesAgainForADestroyedReference) {
  for (const LookupCase& test : kLookups) {
    SCOPED_TRACE(test.name);
    engine::Runtime runtime;
    auto* object = engine::SceneObject::Create("object");
    auto* asker = object->Add<Asker>();
    engine::Ref<Probe> found = object->Add<Probe>();
    engine::DestroyNow(found.Get());
    // A live Probe on the same object gives a repeated search something to find.
    auto* fresh = object->Add<Probe>();

    EXPECT_TRUE(test.lookup(*asker, found));
    if (test.researchesDestroyed) {
      EXPECT_EQ(found.TryGet(), fresh);
    } else {
      // The lookup has reported true although the reference is still dead, so its result alone
      // does not prove that the component can be used.
      EXPECT_TRUE(found.IsDestroyed());
    }
  }
}

TEST(ComponentsUtils, LiveReferenceIsKeptAndEmptyOneIsSearchedInScope) {
  engine::Runtime runtime;
  auto* top = engine::SceneObject::Create("top");
  auto* middle = engine::SceneObject::Create("middle", top);
  auto* bottom = engine::SceneObject::Create("bottom", middle);
  auto* asker = middle->Add<Asker>();
  auto* above = top->Add<Probe>();
  auto* below = bottom->Add<Probe>();

  struct Expect {
    const LookupCase& lookup;
    Probe* result;
  };
  // The asker sits on the middle object, which has no Probe itself: its own lookup finds nothing,
  // the children lookup finds the one below and the parent lookup the one above.
  for (Expect test :
       {Expect{kLookups[0], nullptr}, Expect{kLookups[1], below}, Expect{kLookups[2], above}}) {
    SCOPED_TRACE(test.lookup.name);
    engine::Ref<Probe> empty;
    EXPECT_EQ(test.lookup.lookup(*asker, empty), test.result != nullptr);
    EXPECT_EQ(empty.TryGet(), test.result);

    // The Probe above is out of scope for two of the lookups, yet all three keep it, since a live
    // reference is accepted without a search.
    engine::Ref<Probe> live = above;
    EXPECT_TRUE(test.lookup.lookup(*asker, live));
    EXPECT_EQ(live.TryGet(), above);
  }
  EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Asker>(*asker), asker);
  EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Probe>(*asker), nullptr);
}

TEST(ComponentsUtils, ChildrenLookupLeavesOutInactiveObjects) {
  engine::Runtime runtime;
  auto* root = engine::SceneObject::Create("root");
  auto* asker = root->Add<Asker>();
  engine::SceneObject::Create("hidden", root, false)->Add<Probe>();
  engine::Ref<Probe> found;
  EXPECT_FALSE(ComponentsUtils::GetRequiredComponentInChildren(*asker, found));
}

}  // namespace
