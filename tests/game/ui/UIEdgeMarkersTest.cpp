#include "game/ui/UIEdgeMarkers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(UIEdgeMarkers, AnArrowSitsAtTheEdgeTheEnemyLiesBeyondAndPointsToIt) {
  engine::Screen::Scope screenScope;
  engine::Screen::SetSize(540, 960);
  engine::Runtime runtime;
  auto* eye = engine::SceneObject::Create("Camera");
  eye->GetTransform().SetPosition(Vec3(0, 1.6f, 0));
  const engine::Camera& camera = *eye->Add<engine::Camera>();
  const Vec2 screen(540, 960);
  constexpr float kInset = 40.0f;
  enum Edge { NONE, LEFT, RIGHT, BOTTOM };
  struct Case {
    const char* where;
    Vec3 body;
    Edge edge;
  };
  const Case cases[] = {
      {"ahead, in view", Vec3(0, 0.9f, 8), NONE},
      {"ahead, just inside the left edge", Vec3(-2, 0.9f, 8), NONE},
      {"to the left", Vec3(-6, 0.9f, 3), LEFT},
      {"to the right", Vec3(6, 0.9f, 3), RIGHT},
      {"beside, level with the eye", Vec3(-3, 0.9f, 0), LEFT},
      {"behind and to the left", Vec3(-3, 0.9f, -1), LEFT},
      {"behind and to the right", Vec3(3, 0.9f, -1), RIGHT},
      {"straight behind", Vec3(0, 0.9f, -4), BOTTOM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const UIEdgeMarkers::Placement p = UIEdgeMarkers::Place(camera, c.body, screen, kInset);
    EXPECT_EQ(p.outside, c.edge != NONE);
    if (c.edge == NONE) continue;
    const Vec2 arrow(std::cos(glm::radians(p.angle)), std::sin(glm::radians(p.angle)));
    // Always on the inset border, never off the screen.
    EXPECT_GE(p.at.x, kInset - 0.01f);
    EXPECT_LE(p.at.x, screen.x - kInset + 0.01f);
    EXPECT_GE(p.at.y, kInset - 0.01f);
    EXPECT_LE(p.at.y, screen.y - kInset + 0.01f);
    switch (c.edge) {
      case LEFT:
        EXPECT_NEAR(p.at.x, kInset, 0.01f);
        EXPECT_LT(arrow.x, -0.7f);
        break;
      case RIGHT:
        EXPECT_NEAR(p.at.x, screen.x - kInset, 0.01f);
        EXPECT_GT(arrow.x, 0.7f);
        break;
      case BOTTOM:
        EXPECT_NEAR(p.at.y, kInset, 0.01f);
        EXPECT_LT(arrow.y, -0.7f);
        break;
      case NONE:
        break;
    }
  }
}

}  // namespace
