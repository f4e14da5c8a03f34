/*
 * Pins down how a Ref behaves while it is empty, while its target lives and after the target is
 * destroyed. A runtime is built first, objects are created and wrapped in Refs, then DestroyNow
 * removes some and the same Refs are asked again. Raw pointers to the destroyed objects must not
 * be used from then on, so the later checks go through the Refs.
 */
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::Ref;
using engine::SceneObject;

// An empty component is enough to test casts and Refs to something that is not a SceneObject.
class Marker : public engine::Component {};

TEST(Ref, TellsEmptyLiveAndDestroyedApart) {
  engine::Runtime runtime;
  SceneObject* object = SceneObject::Create("target");
  Marker* marker = object->Add<Marker>();
  const Ref<SceneObject> empty;
  const Ref<SceneObject> toObject(object);
  const Ref<Marker> toMarker(marker);
  const Ref<engine::Component> asComponent = toMarker;

  EXPECT_FALSE(empty);
  EXPECT_FALSE(empty.IsSet());
  EXPECT_EQ(empty.TryGet(), nullptr);
  EXPECT_THROW((void)empty.Get(), engine::EmptyRefError);
  EXPECT_TRUE(toObject && toMarker && asComponent);
  EXPECT_EQ(toObject.Get(), object);
  EXPECT_EQ(asComponent.As<Marker>(), toMarker);
  // A cast to the wrong type gives a false Ref and does not throw.
  EXPECT_FALSE(asComponent.As<engine::Transform>());
  EXPECT_TRUE(toMarker == marker);

  // Destroying the object takes its components along, so the Refs to marker lose their target too.
  engine::DestroyNow(object);
  for (bool live :
       {static_cast<bool>(toObject), static_cast<bool>(toMarker), static_cast<bool>(asComponent)})
    EXPECT_FALSE(live);
  // IsSet stays true after destruction, which tells a lost target from a Ref that was never
  // filled.
  EXPECT_TRUE(toObject.IsSet() && toObject.IsDestroyed());
  EXPECT_EQ(toMarker.TryGet(), nullptr);
  EXPECT_TRUE(toObject == nullptr);
  EXPECT_FALSE(toMarker.As<Marker>());
  for (const Ref<engine::Object>& ref :
       {Ref<engine::Object>(toObject), Ref<engine::Object>(toMarker)}) {
    // The exception is caught by hand because the name it carries is checked too; ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
      (void)ref->InstanceId();
      ADD_FAILURE() << "no error for a destroyed target";
    } catch (const engine::DestroyedObjectError& e) {
      EXPECT_EQ(e.ObjectName(), "target");  // a component reports its object's name
    }
  }
}

TEST(Ref, CopiesShareTheTargetAndOutliveIt) {
  engine::Runtime runtime;
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  EXPECT_NE(a->InstanceId(), b->InstanceId());
  Ref<SceneObject> first(a);
  Ref<SceneObject> second = first;
  Ref<SceneObject> moved = std::move(second);
  // Moving from a Ref empties it: it reads as never set, not as destroyed.
  EXPECT_FALSE(second.IsSet());
  EXPECT_EQ(moved, first);
  moved = b;
  EXPECT_FALSE(moved == first);
  moved = first;
  engine::DestroyNow(a);
  // Resetting one Ref leaves its copies alone, so moved can still report the destruction.
  first.Reset();
  EXPECT_TRUE(moved.IsDestroyed());
  moved = nullptr;
  EXPECT_FALSE(moved.IsSet());
}

// One rule for every form of comparison: a destroyed target compares equal to null, to an
// empty Ref and to any other Ref whose target is gone; live targets compare by identity.
TEST(Ref, EqualityTreatsADestroyedTargetAsNull) {
  engine::Runtime runtime;
  SceneObject* liveObject = SceneObject::Create("live");
  SceneObject* other = SceneObject::Create("other");
  const Ref<SceneObject> live(liveObject);
  SceneObject* doomed[] = {SceneObject::Create("gone"), SceneObject::Create("gone too"),
                           SceneObject::Create("gone as well")};
  const Ref<SceneObject> gone(doomed[0]);
  const Ref<SceneObject> goneToo(doomed[1]);
  const Ref<engine::Object> goneAsObject(doomed[2]);
  // Must come before the table below, whose comparisons run while the array is being filled.
  for (SceneObject* object : doomed) engine::DestroyNow(object);
  const Ref<SceneObject> empty;
  // A null with a pointer type, so comparing with a T* is tested apart from comparing with the
  // nullptr literal.
  SceneObject* const nullObject = nullptr;

  struct Case {
    const char* what;
    bool equal;
    bool expected;
  };
  const Case cases[] = {
      {"gone == nullptr", gone == nullptr, true},
      {"gone == (T*)nullptr", gone == nullObject, true},
      {"gone == Ref<T>()", gone == empty, true},
      {"Ref<T>() == gone", empty == gone, true},
      {"gone == other gone", gone == goneToo, true},
      {"gone Object == gone SceneObject", goneAsObject == gone, true},
      {"empty == nullptr", empty == nullptr, true},
      {"empty == (T*)nullptr", empty == nullObject, true},
      {"live == nullptr", live == nullptr, false},
      {"live == (T*)nullptr", live == nullObject, false},
      {"live == Ref<T>()", live == empty, false},
      {"live == gone", live == gone, false},
      {"live == its object", live == liveObject, true},
      {"live == another object", live == other, false},
      {"gone != nullptr", gone != nullptr, false},
      {"gone != Ref<T>()", gone != empty, false},
      {"live != Ref<T>()", live != empty, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.equal, c.expected) << c.what;
}

}  // namespace
