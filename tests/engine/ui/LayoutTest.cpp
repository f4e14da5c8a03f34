/*
 * Checks how anchored rects turn into screen boxes and how group settings combine down the object
 * tree. A canvas derives a scale factor from the screen and its 1080 × 1920 reference size; rects
 * are laid out in canvas units and reported in pixels through that factor. Layout is done when a
 * rect is read and kept until something it depends on changes. Group state is read in two ways,
 * from the collected draw list and by resolving one object, and the two must agree.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Group.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using engine::Vec3;
using uitest::Near;

TEST(Layout, AnchoredRectsLandOnTheScreenAtEitherSize) {
  struct Case {
    const char* name;
    // The extra is added to the span between the anchors, so it is the whole size when both
    // anchors coincide.
    Vec2 anchorMin, anchorMax, pivot, position, extra;
    float scale;
    Vec2 min, size;  // on a 1080 × 1920 screen; half of it on 540 × 960
  };
  // In the first case the span is the full 1080 × 1920, and an extra of -20 leaves 1060 × 1900
  // starting at 10. Scale works about the pivot: in the centred case with scale 2 the pivot is at
  // (540, 990), and a size of 400 × 200 around it starts at (340, 890).
  const Case cases[] = {
      {"stretch", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(-20), 1, Vec2(10), Vec2(1060, 1900)},
      {"stretch, pivot and scale", Vec2(0), Vec2(1), Vec2(0), Vec2(5, 0), Vec2(-20), 0.5f,
       Vec2(5, 0), Vec2(530, 950)},
      {"corner", Vec2(1), Vec2(1), Vec2(1), Vec2(-10), Vec2(100, 50), 1, Vec2(970, 1860),
       Vec2(100, 50)},
      {"corner, scale", Vec2(1), Vec2(1), Vec2(1), Vec2(-10), Vec2(100, 50), 2, Vec2(870, 1810),
       Vec2(200, 100)},
      {"centre", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 100), 1, Vec2(440, 910),
       Vec2(200, 100)},
      {"centre, pivot", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(0), Vec2(200, 100), 1, Vec2(540, 960),
       Vec2(200, 100)},
      {"centre, scale", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 30), Vec2(200, 100), 2,
       Vec2(340, 890), Vec2(400, 200)},
      {"bottom stretch", Vec2(0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 40), Vec2(-100, 80), 1,
       Vec2(50, 40), Vec2(980, 80)},
  };
  for (const float screen : {1.0f, 0.5f}) {
    uitest::UiWorld world(static_cast<int>(1080 * screen), static_cast<int>(1920 * screen));
    EXPECT_FLOAT_EQ(world.canvas->ScaleFactor(), screen);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (screen == 1.0f ? " at 1080" : " at 540"));
      engine::ui::Rect* rect =
          world.AddRect(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.extra);
      rect->GetTransform().SetLocalScale(Vec3(c.scale));
      const engine::ui::Box box = rect->WorldRect();
      EXPECT_TRUE(Near(box.min, c.min * screen));
      EXPECT_TRUE(Near(box.size, c.size * screen));
    }
  }
}

TEST(Layout, ScaleFactorMatchesWidthHeightOrBetween) {
  uitest::UiWorld world(1080, 2400);
  // 2400 / 1920 is 1.25, and the width in canvas units is then 1080 / 1.25 = 864.
  EXPECT_FLOAT_EQ(world.canvas->ScaleFactor(), 1.25f);  // by height, the default
  EXPECT_TRUE(Near(world.canvas->GetRect().Size(), Vec2(864, 1920)));
  world.canvas->SetMatchWidthOrHeight(0);
  EXPECT_FLOAT_EQ(world.canvas->ScaleFactor(), 1.0f);
  world.canvas->SetMatchWidthOrHeight(0.5f);
  // Halfway is the geometric mean of the width factor 1 and the height factor 1.25, not their
  // average of 1.125.
  EXPECT_NEAR(world.canvas->ScaleFactor(), std::sqrt(1.25f), 1e-5f);
}

TEST(Layout, ExpandKeepsTheReferenceOnEveryScreenAndShrinkFillsIt) {
  struct Case {
    int width, height;
    Vec2 expanded, shrunk;  // the canvas's size in canvas units
  };
  // Expand takes the smaller of the two factors and shrink the larger. At 600 × 800 these are 800
  // / 1920 = 0.417 and 600 / 1080 = 0.556, so expanding gives a width of 600 / 0.417 = 1440 and
  // shrinking a height of 800 / 0.556 = 1440.
  const Case cases[] = {
      {540, 960, Vec2(1080, 1920), Vec2(1080, 1920)},
      {540, 1200, Vec2(1080, 2400), Vec2(864, 1920)},
      {600, 800, Vec2(1440, 1920), Vec2(1080, 1440)},
      {960, 540, Vec2(3413.33f, 1920), Vec2(1080, 607.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    uitest::UiWorld world(c.width, c.height);
    world.canvas->SetMatchMode(engine::ui::ScreenMatchMode::EXPAND);
    EXPECT_TRUE(Near(world.canvas->GetRect().Size(), c.expanded, 0.1f));
    world.canvas->SetMatchMode(engine::ui::ScreenMatchMode::SHRINK);
    EXPECT_TRUE(Near(world.canvas->GetRect().Size(), c.shrunk, 0.1f));
  }
}

TEST(Layout, OnlyChangedRectsAreLaidOutAgainAndNestedRectsFollow) {
  uitest::UiWorld world;
  engine::ui::Rect* panel =
      world.AddRect("panel", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(-80));
  engine::ui::Rect* child =
      world.AddRect("child", Vec2(1), Vec2(1), Vec2(1), Vec2(0), Vec2(100), &panel->Owner());
  // The panel is inset by 40 on each side, so its top-right corner is at (1040, 1880) and the
  // 100-unit child hangs from there.
  EXPECT_TRUE(Near(child->WorldRect().min, Vec2(940, 1780)));

  // Read after the first WorldRect call, which did the pending layout; the second call must find
  // nothing to do.
  const std::uint64_t before = engine::ui::Rect::LayoutCount();
  EXPECT_TRUE(Near(child->WorldRect().min, Vec2(940, 1780)));
  EXPECT_EQ(engine::ui::Rect::LayoutCount(), before);

  panel->SetSizeBeyondAnchors(Vec2(-280));  // the child's corner anchor moves in with the panel
  EXPECT_TRUE(Near(child->WorldRect().min, Vec2(840, 1680)));

  // No rect is touched here; the changed screen alone must make both be laid out again.
  engine::Screen::SetSize(540, 960);
  EXPECT_TRUE(Near(child->WorldRect().min, Vec2(420, 840)));

  // Moving the transform moves the offset with it.
  child->GetTransform().SetLocalPosition(child->GetTransform().LocalPosition() + Vec3(-20, 0, 0));
  EXPECT_TRUE(Near(child->Offset(), Vec2(-20, 0)));
  // The offset of -20 canvas units is only -10 pixels, since the factor is now 0.5.
  EXPECT_TRUE(Near(child->WorldRect().min, Vec2(410, 840)));
}

TEST(Layout, ScreenToLocalPointIsRelativeToThePivot) {
  uitest::UiWorld world;
  engine::ui::Rect* rect =
      world.AddRect("r", Vec2(0), Vec2(0), Vec2(0), Vec2(100, 200), Vec2(300, 100));
  rect->GetTransform().SetLocalScale(Vec3(2));
  Vec2 local;
  ASSERT_TRUE(engine::ui::Canvas::ScreenToLocalPoint(*rect, Vec2(300, 300), local));
  // The pivot is at (100, 200) and the scale is 2, so (300 - 100) / 2 = 100 and (300 - 200) / 2 =
  // 50.
  EXPECT_TRUE(Near(local, Vec2(100, 50)));
  // A scale of zero squeezes the rect to a point, so no local point can be worked out and the call
  // reports failure.
  rect->GetTransform().SetLocalScale(Vec3(0));
  EXPECT_FALSE(engine::ui::Canvas::ScreenToLocalPoint(*rect, Vec2(300, 300), local));
}

TEST(Group, AlphaMultipliesDownTheTreeAndBlockingFollowsIt) {
  uitest::UiWorld world;
  auto* outer = world.AddImage("outer", Vec2(0), Vec2(500));
  auto* inner = world.AddImage("inner", Vec2(0), Vec2(100), &outer->Owner());
  auto* free = world.AddImage("free", Vec2(0), Vec2(50), &inner->Owner());
  auto* outerGroup = outer->Owner().Add<engine::ui::Group>();
  auto* innerGroup = inner->Owner().Add<engine::ui::Group>();
  auto* freeGroup = free->Owner().Add<engine::ui::Group>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.5f;
  innerGroup->blocksInput = false;
  innerGroup->interactable = false;
  // Cuts the chain at this group: its own 0.8 stands alone, and the parents' blocked flags do not
  // reach it.
  freeGroup->ignoreParentGroups = true;
  freeGroup->alpha = 0.8f;

  struct Expect {
    engine::ui::Image* image;
    float alpha;
    bool blocks, interactable;
  };
  const Expect expected[] = {
      {outer, 0.5f, true, true}, {inner, 0.25f, false, false}, {free, 0.8f, true, true}};
  auto& canvases = world.runtime.System<engine::ui::CanvasSystem>();
  const auto drawn = canvases.Collect();
  // Stops the test here on a wrong count, because the loop below indexes the list.
  ASSERT_EQ(drawn.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Expect& e = expected[i];
    EXPECT_EQ(drawn[i].visual, e.image);
    EXPECT_FLOAT_EQ(drawn[i].groups.alpha, e.alpha);
    EXPECT_EQ(drawn[i].groups.blocksInput, e.blocks);
    EXPECT_EQ(drawn[i].groups.interactable, e.interactable);
    const engine::ui::GroupState resolved = engine::ui::Group::Resolve(e.image->Owner());
    EXPECT_FLOAT_EQ(resolved.alpha, e.alpha);
    EXPECT_EQ(resolved.blocksInput, e.blocks);
  }
  // The alpha reaches the mesh's colours; a disabled group counts for nothing.
  canvases.BuildMeshes();
  // The top byte of a colour is its alpha: 0.25 × 255 = 63.75 rounds to 64.
  EXPECT_EQ(inner->GetMesh().Vertices()[0].color >> 24, 64u);
  innerGroup->SetEnabled(false);
  canvases.BuildMeshes();
  // With the inner group disabled only the outer 0.5 is left: 127.5 rounds to 128.
  EXPECT_EQ(inner->GetMesh().Vertices()[0].color >> 24, 128u);
}
