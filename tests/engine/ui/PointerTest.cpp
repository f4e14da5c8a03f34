/*
 * Checks which visual a pointer hits and which handlers then hear about it. A scripted source
 * queues touches for coming frames, and running the frames lets the pointer system turn them into
 * presses, drags and clicks. Nothing is delivered until frames run, so each test scripts first,
 * then runs, then reads click counters or a recorded list of calls. Positions are given from the
 * screen centre and shifted by (540, 960) where they enter the input or the hit test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Group.h"
#include "engine/ui/PointerSystem.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;

namespace {

// Writes down every pointer call it gets.
struct Recorder final : engine::Component,
                        engine::ui::PressHandler,
                        engine::ui::ReleaseHandler,
                        engine::ui::ClickHandler,
                        engine::ui::DragHandler,
                        engine::ui::HoverHandler {
  // The calls in order of arrival, so that the tests can compare the sequence as well as the
  // number.
  std::vector<std::string> calls;
  void OnPress(const engine::ui::PointerEvent&) override { calls.push_back("press"); }
  void OnRelease(const engine::ui::PointerEvent&) override { calls.push_back("release"); }
  void OnClick(const engine::ui::PointerEvent&) override { calls.push_back("click"); }
  void OnDragBegin(const engine::ui::PointerEvent&) override { calls.push_back("begin"); }
  void OnDragMove(const engine::ui::PointerEvent& e) override {
    // Moves also record the pointer's x in whole pixels, which shows where each step of a drag was
    // reported.
    calls.push_back("move " + std::to_string(static_cast<int>(e.position.x)));
  }
  void OnDragEnd(const engine::ui::PointerEvent&) override { calls.push_back("end"); }
  void OnPointerEnter(const engine::ui::PointerEvent&) override { calls.push_back("enter"); }
  void OnPointerExit(const engine::ui::PointerEvent&) override { calls.push_back("exit"); }
};

// A visual that draws nothing and is hit whatever its groups say.
struct TouchArea final : engine::ui::Visual, engine::ui::UnfilteredHitTarget {
  void Populate(engine::ui::Mesh& mesh, engine::Colour) override { mesh.Clear(); }
};

// A UI world with scripted input. The base class holds the runtime, so it exists before the two
// references below are bound to that runtime's systems.
struct PointerWorld : uitest::UiWorld {
  PointerWorld()
      : input(runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>()),
        pointer(runtime.System<engine::ui::PointerSystem>()) {}
  engine::ui::Button* AddButton(const std::string& name, Vec2 position, Vec2 size, int* clicks,
                                engine::SceneObject* parent = nullptr) {
    engine::ui::Image* image = AddImage(name, position, size, parent);
    auto* button = image->Owner().Add<engine::ui::Button>();
    // The pointer is captured, so the counter must outlive any click on the button.
    button->onClick.Add([clicks] { ++*clicks; });
    return button;
  }
  /// A tap at canvas units from the screen centre, and a frame to deliver it.
  void Tap(Vec2 at) {
    input.Press(at + Vec2(540, 960));
    input.Release(input.NextFrame());
    // Two frames are enough for the whole tap: the recorder test at the end sees everything from
    // enter to exit after one call.
    runtime.RunFrames(2);
  }
  // The names of the visuals under a point, topmost first.
  std::vector<std::string> Names(Vec2 at) {
    std::vector<std::string> names;
    for (engine::ui::Visual* v : pointer.HitAll(at + Vec2(540, 960)))
      names.push_back(v->Owner().name);
    return names;
  }
  engine::ScriptedInputSource& input;
  engine::ui::PointerSystem& pointer;
};

using Names = std::vector<std::string>;

}  // namespace

TEST(PointerSystem, HitAllListsTopmostFirstAndHonoursFlagsGroupsAndActivity) {
  PointerWorld world;
  auto* back = world.AddImage("back", Vec2(0), Vec2(400));
  world.AddImage("child", Vec2(0), Vec2(100), &back->Owner());
  auto* front = world.AddImage("front", Vec2(100, 0), Vec2(400));
  auto* otherCanvas = engine::SceneObject::Create("Overlay");
  otherCanvas->Add<engine::ui::Canvas>()->SetSortingOrder(1);
  world.AddImage("overlay", Vec2(0), Vec2(50), otherCanvas);

  // A canvas with a higher sorting order comes first. Within one canvas a later sibling lies above
  // an earlier one and a child above its parent.
  EXPECT_EQ(world.Names(Vec2(0)), (Names{"overlay", "front", "child", "back"}));
  // The front image starts at x = -100 and the child at -50, so only the back image, which reaches
  // -200, holds this point.
  EXPECT_EQ(world.Names(Vec2(-150, 0)), (Names{"back"}));
  EXPECT_EQ(world.Names(Vec2(-300, 0)), (Names{}));

  otherCanvas->Get<engine::ui::Canvas>()->SetSortingOrder(-1);
  EXPECT_EQ(world.Names(Vec2(0)), (Names{"front", "child", "back", "overlay"}));

  front->hitTarget = false;
  EXPECT_EQ(world.Names(Vec2(0)), (Names{"child", "back", "overlay"}));
  front->hitTarget = true;
  auto* group = front->Owner().Add<engine::ui::Group>();
  group->alpha = 0;  // invisible but still blocking
  EXPECT_EQ(world.Names(Vec2(0)), (Names{"front", "child", "back", "overlay"}));
  group->blocksInput = false;
  EXPECT_EQ(world.Names(Vec2(0)), (Names{"child", "back", "overlay"}));

  // A turned rect is hit inside its own outline, not its bounds.
  auto* diamond = world.AddImage("diamond", Vec2(0, 600), Vec2(100));
  diamond->GetTransform().SetLocalEuler(engine::Vec3(0, 0, 45));
  // Turned by 45°, the square's corners reach 50 × √2 = 70.7 from its centre, so 65 straight up is
  // still inside.
  EXPECT_EQ(world.Names(Vec2(0, 600 + 65)), (Names{"diamond"}));
  // This point is within the bounds of ±70.7 on both axes, but beyond the slanted edge, where |x|
  // + |y| = 70.7; here the sum is 90.
  EXPECT_EQ(world.Names(Vec2(45, 600 + 45)), (Names{}));
  EXPECT_NEAR(diamond->GetRect().WorldRect().size.x, 100 * std::sqrt(2.0f), 1e-3f);

  back->Owner().SetActive(false);  // an inactive parent hides its child too
  // The front image is still let through by its group, so the other canvas's image is all that is
  // left.
  EXPECT_EQ(world.Names(Vec2(0)), (Names{"overlay"}));
}

TEST(PointerSystem, ClicksReachOnlyTheTopmostInteractableControl) {
  PointerWorld world;
  int lower = 0, upper = 0;
  // The lower button spans y from -150 to 150 and the upper one from -50 to 250, so they share the
  // strip from -50 to 150.
  world.AddButton("lower", Vec2(0), Vec2(300), &lower);
  engine::ui::Button* upperButton = world.AddButton("upper", Vec2(0, 100), Vec2(300), &upper);

  world.Tap(Vec2(0, 200));   // upper only
  world.Tap(Vec2(0, -100));  // lower only
  world.Tap(Vec2(0, 0));     // both: the upper one is on top
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(lower, 1);

  // A disabled button still covers the one below it.
  upperButton->interactable = false;
  world.Tap(Vec2(0, 0));
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(lower, 1);
  upperButton->interactable = true;

  // A blocking panel above both takes the tap even at alpha 0; a group without
  // interactable switches the buttons below it off.
  auto* panel = world.AddImage("panel", Vec2(0), Vec2(1000));
  panel->Owner().Add<engine::ui::Group>()->alpha = 0;
  world.Tap(Vec2(0, 0));
  // The total from before, 2 + 1, is unchanged: neither button was reached.
  EXPECT_EQ(upper + lower, 3);
  // Removed at once, as the panel would otherwise swallow the next tap as well and hide what the
  // group does.
  engine::DestroyNow(&panel->Owner());
  auto* off = upperButton->Owner().Add<engine::ui::Group>();
  off->interactable = false;
  world.Tap(Vec2(0, 200));
  EXPECT_EQ(upper, 2);
}

// Four gestures are scripted back to back and only the third may click, so a count of 1 on a and 0
// on b covers them together.
TEST(PointerSystem, AClickNeedsPressAndReleaseOnTheSameControl) {
  PointerWorld world;
  int a = 0, b = 0;
  world.AddButton("a", Vec2(-300, 0), Vec2(200), &a);
  world.AddButton("b", Vec2(300, 0), Vec2(200), &b);
  const Vec2 centre(540, 960);
  auto& in = world.input;

  in.Press(centre + Vec2(-300, 0));  // press on a, release on b
  // NextFrame stays the same while no frame runs, so the growing offsets put each event in a frame
  // of its own.
  in.MoveTo(in.NextFrame() + 1, centre + Vec2(300, 0));
  in.Release(in.NextFrame() + 2);
  in.Press(in.NextFrame() + 3, centre);  // press on nothing, release on a
  in.MoveTo(in.NextFrame() + 4, centre + Vec2(-300, 0));
  in.Release(in.NextFrame() + 5);
  in.Press(in.NextFrame() + 6, centre + Vec2(-300, 0));  // off a and back before release
  in.MoveTo(in.NextFrame() + 7, centre);
  // A different spot from the press but still on a, which spans x from -400 to -200: leaving and
  // coming back does not spoil the click.
  in.MoveTo(in.NextFrame() + 8, centre + Vec2(-280, 10));
  in.Release(in.NextFrame() + 9);
  in.Press(in.NextFrame() + 10, centre + Vec2(-300, 0));  // a canceled touch never clicks
  in.Cancel(in.NextFrame() + 11);
  // Runs past the last event, at offset 11, so the cancel is handled as well.
  world.runtime.RunFrames(14);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

// The holder has handlers but no visual; touches hit its child image, and the calls must climb to
// the holder.
TEST(PointerSystem, DragsGoToTheNearestHandlerAboveTheHitVisual) {
  PointerWorld world;
  auto* holder = engine::SceneObject::Create("holder", world.canvasObject);
  holder->Add<engine::ui::Rect>();
  auto* recorder = holder->Add<Recorder>();
  world.AddImage("handle", Vec2(0), Vec2(100), holder);
  const Vec2 centre(540, 960);
  // Three steps of 100 pixels, reported at x = 640, 740 and 840. The handle ends at 590, so the
  // exit comes with the first step, and the release far from it gives no click.
  world.input.Drag(0, centre, centre + Vec2(300, 0), 3);
  world.runtime.RunFrames(6);
  // The first move (100 px) passes the threshold; the release lands off the handle.
  EXPECT_EQ(recorder->calls, (Names{"enter", "press", "exit", "begin", "move 640", "move 740",
                                    "move 840", "release", "end"}));

  recorder->calls.clear();
  world.input.Drag(world.input.NextFrame(), centre, centre + Vec2(5, 0), 1);  // under the threshold
  world.runtime.RunFrames(4);
  // Five pixels are too few to start a drag, so there is no begin, move or end and the touch
  // counts as a click. The exit comes after the release.
  EXPECT_EQ(recorder->calls, (Names{"enter", "press", "release", "click", "exit"}));
}

TEST(PointerSystem, AnUnfilteredVisualTakesTouchesUnderAGroupThatLetsInputThrough) {
  PointerWorld world;
  auto* panel = world.AddImage("panel", Vec2(0), Vec2(600));
  // Lets input through for the panel and everything under it, unless a visual opts out of the
  // filter.
  panel->Owner().Add<engine::ui::Group>()->blocksInput = false;
  auto* area = world.AddRect("area", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200),
                             &panel->Owner());
  area->Owner().Add<TouchArea>();
  auto* recorder = area->Owner().Add<Recorder>();
  world.AddImage("picture", Vec2(0), Vec2(100), &panel->Owner());

  // The picture is drawn over the same point but obeys the group, so only the unfiltered area is
  // listed.
  EXPECT_EQ(world.Names(Vec2(0)), (Names{"area"}));
  // Inside the 600-wide panel but outside the 200-wide area, so the touch passes through.
  EXPECT_EQ(world.Names(Vec2(250, 0)), (Names{}));
  world.Tap(Vec2(0));
  EXPECT_EQ(recorder->calls, (Names{"enter", "press", "release", "click", "exit"}));
  area->Owner().Get<TouchArea>()->hitTarget = false;  // its own flag still counts
  EXPECT_EQ(world.Names(Vec2(0)), (Names{}));
}
