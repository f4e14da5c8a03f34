/*
 * Checks the geometry that images produce and the way a control drives the image it sits on. The
 * mesh tests set an image's fields, have the canvas system build the meshes, and then read
 * vertices in screen pixels with y up. The world's screen is 1080 × 1920, so an image at the
 * origin is centred on (540, 960). The control test instead runs frames, because tints change over
 * time.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Control.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using engine::ui::FillMethod;

TEST(Image, FillsCoverTheirShareOfTheRect) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    Vec2 inside, outside;  // canvas units from the centre of a 200 × 100 rect
  };
  // For a quarter fill from the left, the filled strip is 50 units wide and spans x from -100 to
  // -50, so -90 is covered and -40 is not. The radial cases fill half a turn, which leaves one
  // side of the centre covered and the other bare.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::HORIZONTAL, 0, 0.25f, true, Vec2(-90, 0),
       Vec2(-40, 0)},
      {"horizontal from the right", FillMethod::HORIZONTAL, 1, 0.25f, true, Vec2(90, 0),
       Vec2(40, 0)},
      {"vertical from the top", FillMethod::VERTICAL, 1, 0.25f, true, Vec2(0, 45), Vec2(0, 0)},
      {"radial from the bottom, clockwise", FillMethod::RADIAL_360, 0, 0.5f, true, Vec2(-50, 0),
       Vec2(50, 0)},
      {"radial from the top, anticlockwise", FillMethod::RADIAL_360, 2, 0.5f, false, Vec2(-50, 0),
       Vec2(50, 0)},
      {"radial from the right, clockwise", FillMethod::RADIAL_360, 1, 0.5f, true, Vec2(0, -40),
       Vec2(0, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::UiWorld world;
    engine::ui::Image* image = world.AddImage("bar", Vec2(0), Vec2(200, 100));
    image->imageType = engine::ui::ImageType::FILLED;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    image->fillClockwise = c.clockwise;
    world.runtime.System<engine::ui::CanvasSystem>().BuildMeshes();
    const engine::ui::Mesh& mesh = image->GetMesh();
    // A quarter of the 200 × 100 rect is 5000 square units. An area check also catches triangles
    // that overlap, which the point tests would miss.
    EXPECT_NEAR(mesh.Area(), 200 * 100 * c.amount, 1.0f);
    // Inside or outside: does any triangle hold the point?
    auto covers = [&](Vec2 p) {
      // Moves the point from centre-relative units to the mesh's screen position.
      p += Vec2(540, 960);
      const auto& v = mesh.Vertices();
      const auto& idx = mesh.Indices();
      for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
        // The sign of this cross product tells which side of the line p0 to p1 the point q is on.
        auto side = [](Vec2 p0, Vec2 p1, Vec2 q) {
          return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
        };
        const float s0 = side(a, b, p), s1 = side(b, d, p), s2 = side(d, a, p);
        // Equal signs either way mean inside, so the winding of the triangles does not matter. A
        // point on an edge counts as covered.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
      }
      return false;
    };
    EXPECT_TRUE(covers(c.inside));
    EXPECT_FALSE(covers(c.outside));
    // Texture coordinates follow the positions (v from the top row).
    for (const auto& v : mesh.Vertices()) {
      // (440, 910) is the rect's bottom-left corner, half of 200 × 100 away from (540, 960).
      const Vec2 f = (v.position - Vec2(440, 910)) / Vec2(200, 100);
      EXPECT_NEAR(v.uv.x, f.x, 1e-4f);
      EXPECT_NEAR(v.uv.y, 1 - f.y, 1e-4f);
    }
  }
}

TEST(Image, SlicedKeepsItsCornersAndPreserveAspectFitsTheSprite) {
  uitest::UiWorld world;
  engine::ui::Image* panel = world.AddImage("panel", Vec2(0), Vec2(300, 100));
  panel->sprite = const_cast<engine::ui::Sprite*>(&engine::ui::Sprite::RoundedRect());
  panel->imageType = engine::ui::ImageType::SLICED;
  // 40 × 10 pixels of four bytes each make the 1600. The image is given a bare pointer, so this
  // owner must outlive the building of the mesh.
  auto wide = engine::ui::Sprite::FromPixels(40, 10, std::vector<std::uint8_t>(1600, 255));
  engine::ui::Image* icon = world.AddImage("icon", Vec2(0), Vec2(100, 100));
  icon->sprite = wide.get();
  icon->preserveAspect = true;
  world.runtime.System<engine::ui::CanvasSystem>().BuildMeshes();

  const auto& v = panel->GetMesh().Vertices();
  // Nine cells with four vertices each; neighbouring cells share none.
  ASSERT_EQ(v.size(), 9u * 4u);
  // The bottom-left cell is the sprite's 24-pixel corner at full size.
  EXPECT_TRUE(uitest::Near(v[2].position - v[0].position, Vec2(24, 24)));
  // The corner is 24 of the sprite's 64 pixels, and v is flipped because it counts from the top
  // row.
  EXPECT_TRUE(uitest::Near(v[2].uv, Vec2(24.0f / 64, 1 - 24.0f / 64)));
  EXPECT_NEAR(panel->GetMesh().Area(), 300 * 100, 0.5f);

  const auto& quad = icon->GetMesh().Vertices();
  // A 4:1 sprite in a 100 × 100 rect becomes 100 × 25, centred: y runs from 960 - 12.5 to 960 +
  // 12.5.
  EXPECT_TRUE(uitest::Near(quad[0].position, Vec2(490, 947.5f)));
  EXPECT_TRUE(uitest::Near(quad[2].position, Vec2(590, 972.5f)));
}

TEST(Controls, TintFollowsPressAndInteractableAndToggleShowsItsCheckmark) {
  uitest::UiWorld world;
  engine::ui::Image* image = world.AddImage("toggle", Vec2(0), Vec2(100));
  engine::ui::Image* mark = world.AddImage("mark", Vec2(0), Vec2(50), &image->Owner());
  auto* toggle = image->Owner().Add<engine::ui::Toggle>();
  // Without a fade, a single frame is enough to reach the new tint.
  toggle->fadeDuration = 0;
  toggle->checkmark = mark;
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->Enabled());
  int changes = 0;
  // Turning on adds 1 and turning off adds 10, so a total of 1 means exactly one call, with true.
  toggle->onValueChanged.Add([&](bool on) { changes += on ? 1 : 10; });
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_TRUE(mark->Enabled());
  EXPECT_EQ(changes, 1);

  engine::ui::PointerEvent event;
  toggle->OnPress(event);
  world.runtime.Frame();
  EXPECT_EQ(image->Tint(), toggle->pressedColor);
  toggle->OnRelease(event);
  world.runtime.Frame();
  EXPECT_EQ(image->Tint(), toggle->normalColor);
  toggle->interactable = false;
  toggle->fadeDuration = 0.1f;  // six frames of 1/60 s: halfway after three
  world.runtime.RunFrames(3);
  EXPECT_NEAR(image->Tint().w, 0.75f, 1e-4f);
  world.runtime.RunFrames(3);
  EXPECT_EQ(image->Tint(), toggle->disabledColor);
  toggle->OnClick(event);
  EXPECT_TRUE(toggle->IsOn());  // a disabled toggle does not flip
}
