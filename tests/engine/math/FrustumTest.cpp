#include "engine/math/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Vec3;

TEST(FrustumTest, KeepsBoxesThatReachIntoTheViewAndDropsThoseWhollyOutside) {
  // 90° across and up from the origin looking along +z, 1 to 50 m.
  const engine::Mat4 viewProjection =
      glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 50.0f) *
      glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  const engine::Frustum view(viewProjection);
  struct Case {
    Vec3 centre;
    Vec3 extent;
    bool kept;
  } const cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 0.5f}, true},      // ahead
      {{0, 0, -3}, {0.5f, 0.5f, 0.5f}, false},     // behind
      {{12, 0, 10}, {0.5f, 0.5f, 0.5f}, false},    // off to the right
      {{10.4f, 0, 10}, {0.5f, 0.5f, 0.5f}, true},  // straddles the right edge
      {{0, -12, 10}, {0.5f, 0.5f, 0.5f}, false},   // below
      {{0, 0, 60}, {0.5f, 0.5f, 0.5f}, false},     // past the far plane
      {{0, 0, 0}, {3, 3, 3}, true},                // around the eye
  };
  for (const Case& c : cases)
    EXPECT_EQ(view.MayContain(c.centre, c.extent), c.kept)
        << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
}

TEST(FrustumTest, AWorldBoxHoldsTheTurnedAndScaledLocalBox) {
  engine::Mat4 model = glm::translate(engine::Mat4(1.0f), Vec3(5, 0, 0));
  model = glm::rotate(model, glm::radians(90.0f), Vec3(0, 1, 0));
  model = glm::scale(model, Vec3(2.0f));
  Vec3 centre, extent;
  engine::WorldBox(model, Vec3(-1, -0.5f, 0), Vec3(1, 0.5f, 4), centre, extent);
  // The local box's 4 m along z turns onto x and doubles.
  EXPECT_NEAR(centre.x, 5 + 4, 1e-4f);
  EXPECT_NEAR(extent.x, 4, 1e-4f);
  EXPECT_NEAR(extent.y, 1, 1e-4f);
  EXPECT_NEAR(extent.z, 2, 1e-4f);
}

}  // namespace
