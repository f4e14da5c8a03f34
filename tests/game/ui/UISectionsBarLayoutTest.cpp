/*
 * Builds a progress bar by hand for each count of sections from one to ten, lets
 * UISectionsBarLayout arrange the markers during a frame, and measures the outcome in world
 * rectangles. Each marker must stay at least 20 wide and inside the bar, with a gap to the one
 * before it, and the row as a whole must be centred on the bar.
 */
#include "game/ui/UISectionsBarLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vec2;

TEST(UISectionsBarLayout, FromOneSectionToTenTheMarkersStayApartCentredAndInsideTheBar) {
  for (int sections = 1; sections <= 10; ++sections) {
    SCOPED_TRACE(sections);
    uitest::UiWorld world;
    // The bar as the in-game screen has it: 900 units wide, a little off the canvas centre's
    // height, its row of markers beside the start marker.
    engine::ui::Rect* bar = world.AddRect("Progress", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f),
                                          Vec2(0, -500), Vec2(900, 90));
    engine::ui::Rect* start = world.AddRect("Start", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0),
                                            Vec2(120, 64), &bar->Owner());
    engine::ui::Rect* row = world.AddRect("Sections", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f),
                                          Vec2(70, 0), Vec2(760, 90), &bar->Owner());
    auto* layout = bar->Owner().Add<UISectionsBarLayout>();
    layout->startMarker = start;
    layout->row = row;
    // Index 0 is the start marker and the sections follow from 1, so each marker can be compared
    // with its left neighbour. With one section, the first and last section are the same index and
    // the check runs twice.
    std::vector<engine::ui::Rect*> markers{start};
    for (int i = 0; i < sections; ++i)
      markers.push_back(world.AddRect("Marker", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0),
                                      Vec2(120, 64), &row->Owner()));
    // The current marker is drawn grown; try it at each end of the row.
    for (const std::size_t current : {std::size_t{1}, markers.size() - 1}) {
      // The pass before left its own marker grown, so all return to normal size first.
      for (engine::ui::Rect* m : markers) m->GetTransform().SetLocalScale(engine::Vec3(1));
      markers[current]->GetTransform().SetLocalScale(engine::Vec3(layout->currentScale));
      world.runtime.Frame();
      const engine::ui::Box outer = bar->WorldRect();
      float left = 1e9f, right = -1e9f;
      for (std::size_t i = 0; i < markers.size(); ++i) {
        const engine::ui::Box box = markers[i]->WorldRect();
        EXPECT_GE(box.size.x, 20.0f) << i;
        EXPECT_GE(box.min.x, outer.min.x - 0.01f) << i;
        EXPECT_LE(box.Max().x, outer.Max().x + 0.01f) << i;
        left = std::min(left, box.min.x);
        right = std::max(right, box.Max().x);
        if (i == 0) continue;
        const engine::ui::Box before = markers[i - 1]->WorldRect();
        EXPECT_GT(box.min.x, before.Max().x + 1.0f) << "marker " << i << " touches the one before";
      }
      // Centred on the bar, grown marker aside.
      const float slack = (layout->currentScale - 1) * markers[current]->Size().x * 0.5f *
                          world.canvas->ScaleFactor();
      // Growth about the centre moves each edge by half the extra width, and a grown end marker
      // shifts the midpoint by half of that. For a width of 120 and a scale of 1.2, the edge moves
      // 12 and the midpoint 6, within a slack of 12 before canvas scaling.
      EXPECT_NEAR((left + right) * 0.5f, outer.Center().x, slack + 0.5f);
    }
  }
}

}  // namespace
