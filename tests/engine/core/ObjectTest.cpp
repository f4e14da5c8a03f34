#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::Ref;
using engine::SceneObject;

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
  EXPECT_FALSE(asComponent.As<engine::Transform>());
  EXPECT_TRUE(toMarker == marker);

  engine::DestroyNow(object);
  for (bool live :
       {static_cast<bool>(toObject), static_cast<bool>(toMarker), static_cast<bool>(asComponent)})
    EXPECT_FALSE(live);
  EXPECT_TRUE(toObject.IsSet() && toObject.IsDestroyed());
  EXPECT_EQ(toMarker.TryGet(), nullptr);
  EXPECT_TRUE(toObject == nullptr);
  EXPECT_FALSE(toMarker.As<Marker>());
  for (const Ref<engine::Object>& ref :
       {Ref<engine::Object>(toObject), Ref<engine::Object>(toMarker)}) {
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
  EXPECT_FALSE(second.IsSet());
  EXPECT_EQ(moved, first);
  moved = b;
  EXPECT_FALSE(moved == first);
  moved = first;
  engine::DestroyNow(a);
  first.Reset();
  EXPECT_TRUE(moved.IsDestroyed());
  moved = nullptr;
  EXPECT_FALSE(moved.IsSet());
}

}  // namespace
