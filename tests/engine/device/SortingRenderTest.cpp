#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SortingLayers.h"
#include "tests/engine/device/RenderFixture.h"

namespace {

using engine::PrimitiveKind;
using engine::Vec3;
using render_test::RenderFixture;
using render_test::Rgb;

class SortingRender : public RenderFixture {
 protected:
  void SetUp() override {
    engine::SortingLayers::Apply({"Background", "Default", "Foreground"});
    RenderFixture::SetUp();
  }
  void TearDown() override {
    RenderFixture::TearDown();
    engine::SortingLayers::Reset();
  }

  engine::MeshView& Box(engine::Colour colour, const char* layer, int order) {
    auto& box = AddView(PrimitiveKind::BOX, Vec3(0, 0, 4), Vec3(1), colour);
    box.material.unlit = true;
    box.SetSortingLayerName(layer);
    box.SetSortingOrder(order);
    return box;
  }
};

// Two boxes in the same place tie on depth everywhere; the one drawn later shows. The first
// made would be drawn first without sorting, so each case puts the expected winner first.
TEST_F(SortingRender, OfTwoBoxesInTheSamePlaceTheHigherLayerOrOrderShows) {
  struct Case {
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    bool firstShows;
  };
  AddCamera(Vec3(0, 0, 0), Vec3(0, 0, 1));
  for (const Case& c : std::vector<Case>{{"Foreground", 0, "Background", 5, true},
                                         {"Default", 0, "Foreground", -3, false},
                                         {"Default", 2, "Default", 1, true},
                                         {"Default", 1, "Default", 1, false}}) {
    SCOPED_TRACE(testing::Message()
                 << c.firstLayer << c.firstOrder << " vs " << c.secondLayer << c.secondOrder);
    auto& first = Box(engine::Colour(1, 0, 0, 1), c.firstLayer, c.firstOrder);
    auto& second = Box(engine::Colour(0, 1, 0, 1), c.secondLayer, c.secondOrder);
    Render();
    const Rgb centre = At(kSize / 2, kSize / 2);
    EXPECT_EQ(centre.r > 200, c.firstShows);
    EXPECT_EQ(centre.g > 200, !c.firstShows);
    engine::DestroyNow(&first.Owner());
    engine::DestroyNow(&second.Owner());
    runtime_->Frame();
  }
}

TEST_F(SortingRender, ANearerBoxOnALowerLayerStillHidesAFartherOne) {
  AddCamera(Vec3(0, 0, 0), Vec3(0, 0, 1));
  Box(engine::Colour(0, 1, 0, 1), "Foreground", 0).GetTransform().SetPosition(Vec3(0, 0, 6));
  Box(engine::Colour(1, 0, 0, 1), "Background", 0);
  Render();
  EXPECT_GT(At(kSize / 2, kSize / 2).r, 200);
}

// The same two boxes from frame to frame: a sorting order or a layer changed between frames
// moves the box in the drawing order at once.
TEST_F(SortingRender, ASortingChangeBetweenFramesTakesEffectTheNextFrame) {
  AddCamera(Vec3(0, 0, 0), Vec3(0, 0, 1));
  auto& red = Box(engine::Colour(1, 0, 0, 1), "Default", 1);
  auto& green = Box(engine::Colour(0, 1, 0, 1), "Default", 0);
  Render();
  EXPECT_GT(At(kSize / 2, kSize / 2).r, 200);
  green.SetSortingOrder(2);
  Render();
  EXPECT_GT(At(kSize / 2, kSize / 2).g, 200);
  red.SetSortingLayerName("Foreground");
  Render();
  EXPECT_GT(At(kSize / 2, kSize / 2).r, 200);
}

}  // namespace
