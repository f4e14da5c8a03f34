/*
 * Runs three frames of a runtime holding one new object, which must stay at the origin.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

TEST(Smoke, RuntimeRuns) {
  engine::Runtime runtime;
  auto* object = engine::SceneObject::Create("a");
  runtime.RunFrames(3);
  EXPECT_EQ(runtime.GetClock().Frame(), 3);
  EXPECT_EQ(object->GetTransform().Position(), engine::Vec3(0));
}
