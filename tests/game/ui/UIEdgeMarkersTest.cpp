/*
 * Checks the arrows that point to enemies outside the view, at two levels. The first test calls
 * the placement function directly with a fixed camera and compares position and angle for each
 * direction. The second runs the component in the fixture game, moves one enemy around the camera
 * and looks at which markers become active and how they are turned. Both use a 540 by 960 screen.
 */
#include "game/ui/UIEdgeMarkers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "game/enemies/AI.h"
#include "game/enemies/HitTarget.h"
#include "tests/game/AppTestWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The camera is left unrotated and looks along +z, so a body's x tells its side and its z the
// distance ahead. With an inset of 40, arrows must lie within x 40 to 500 and y 40 to 920, with y
// counted up from the bottom.
TEST(UIEdgeMarkers, AnArrowSitsAtTheEdgeTheEnemyLiesBeyondAndPointsToIt) {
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
  // The hard cases are those with z at or below 0. At z 0 the body has no depth to divide by in a
  // perspective projection, and behind the camera a plain projection would swap left and right, so
  // these rows pin the side down.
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
    // An enemy in view needs no arrow, so its position and angle are not checked.
    if (c.edge == NONE) continue;
    // Turns the angle, in degrees counterclockwise from the right, into a unit vector: 0 gives (1,
    // 0), 180 gives (-1, 0) and -90 gives (0, -1). The limit of 0.7 below allows about 45 degrees
    // either side of the expected direction.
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

// The fixture game warmed up behind the menu, with four arrows on a canvas of its own.
class UIEdgeMarkersInGame : public gametest::AppWorld {
 protected:
  // The game has to be loaded before the rig can be found and before `core` is handed to the
  // markers component.
  void SetUp() override {
    engine::Screen::SetSize(540, 960);
    Load();
    // The fixture's camera object follows the rig; it gets the camera that projects.
    engine::SceneObject* rig = runtime.GetScene().FindRoot("Game")->FindChild("CamRig");
    rig->FindChild("Camera")->Add<engine::Camera>();
    auto* canvas = engine::SceneObject::Create("Arrows");
    canvas->Add<engine::ui::Canvas>();
    edges = canvas->Add<UIEdgeMarkers>();
    edges->core = core;
    edges->margin = 80;
    for (int i = 0; i < 4; ++i) {
      // Markers start inactive, so one that is active later was switched on by the component.
      auto* marker = engine::SceneObject::Create("Marker", canvas, false);
      marker->Add<engine::ui::Rect>()->SetSizeBeyondAnchors(Vec2(100));
      edges->markers.emplace_back(marker->Get<engine::ui::Rect>());
    }
  }

  // The shown arrows, in marker order.
  std::vector<engine::Transform*> Shown() const {
    // Looks at each marker's own active flag. The pointers are valid only while the canvas lives.
    std::vector<engine::Transform*> shown;
    for (const auto& marker : edges->markers)
      if (marker->Owner().ActiveSelf()) shown.push_back(&marker->GetTransform());
    return shown;
  }
  UIEdgeMarkers* edges = nullptr;
};

TEST_F(UIEdgeMarkersInGame, AnEnemyOfTheSectionOutOfViewGetsAnArrowTheWayToTurn) {
  const auto& enemies = core->CurrentSectionEnemies();
  ASSERT_FALSE(enemies.empty());
  AI& enemy = *enemies.front();
  // Lets the camera object catch up with the rig before its position is read.
  runtime.Frame();
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const engine::Transform& eye = camera->GetTransform();
  // Drops the eye to height 0, so an eye at (2, 1.6, 5) gives (2, 0, 5). This point and the
  // flattened axes are measured once, so the cases rely on the camera staying put through the
  // loop.
  const Vec3 ground = eye.Position() - Vec3(0, eye.Position().y, 0);
  const Vec3 forward = glm::normalize(Vec3(eye.Forward().x, 0, eye.Forward().z));
  const Vec3 right = glm::normalize(Vec3(eye.Right().x, 0, eye.Right().z));
  struct Case {
    const char* where;
    Vec3 at;
    int shown;
    Vec2 points;  // the arrow's direction on the screen
  };
  const Case cases[] = {
      {"ahead", ground + forward * 12.0f, 0, Vec2(0)},
      {"to the left", ground + forward * 2.0f - right * 8.0f, 1, Vec2(-1, 0)},
      {"to the right", ground + forward * 2.0f + right * 8.0f, 1, Vec2(1, 0)},
      {"behind", ground - forward * 5.0f, 1, Vec2(0, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Parks every enemy in view, the tested one included, before that one is moved to its case. In
    // the reverse order it would be put back ahead; without the parking, other enemies could add
    // arrows.
    for (const auto& other : enemies) other->GetTransform().SetPosition(ground + forward * 12.0f);
    enemy.GetTransform().SetPosition(c.at);
    runtime.Frame();
    const std::vector<engine::Transform*> shown = Shown();
    ASSERT_EQ(static_cast<int>(shown.size()), c.shown);
    if (c.shown == 0) continue;
    // An unrotated marker points along +x, so turning that axis by its rotation gives the arrow's
    // direction on the screen.
    const Vec3 arrow = shown[0]->Rotation() * Vec3(1, 0, 0);
    EXPECT_GT(glm::dot(Vec2(arrow.x, arrow.y), c.points), 0.7f);
  }
  // A dead enemy needs no arrow.
  enemy.DieNow(enemy.topBody.Get());
  // The last case left the enemy behind the camera with its arrow showing, so an empty result here
  // comes from its death and not from its place.
  runtime.Frame();
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
