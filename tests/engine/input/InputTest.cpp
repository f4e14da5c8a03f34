/*
 * Plays scripted touches and keys through the input system and checks the touch, key and pointer
 * queries frame by frame. A script's events are scheduled by frame number, counted from 0 at the
 * source's first frame, and a query answers for the frame last run. An ended or canceled touch
 * stays listed for one frame and is then gone. When a press and its release share a frame, the
 * release waits for the next one, so game code polling once a frame sees both.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::InputSystem;
using engine::Key;
using engine::ScriptedInputSource;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public ::testing::Test {
 protected:
  // Declared first because the two references below are taken from it, in this order.
  engine::Runtime runtime;
  InputSystem& input = runtime.System<InputSystem>();
  ScriptedInputSource& script = input.EmplaceSource<ScriptedInputSource>();

  // The touch of `finger` this frame, if any.
  std::optional<engine::Touch> TouchOf(int finger) const {
    // Searched by finger id, since a touch's index shifts when an earlier one leaves the list.
    for (const engine::Touch& touch : input.Touches())
      if (touch.fingerId == finger) return touch;
    return std::nullopt;
  }
};

TEST_F(InputTest, DragGoesThroughEveryPhaseThenDisappears) {
  // Pressed in frame 0, moved in frames 1 to 3, held still in 4 and 5, so released in frame 6.
  // Each move is a third of the way: (30, 60) / 3 = (10, 20).
  const std::int64_t release = script.Drag(0, {100, 200}, {130, 260}, 3, 2);
  ASSERT_EQ(release, 6);
  const struct {
    TouchPhase phase;
    Vec2 position, delta;
    bool held;
  } frames[] = {
      {TouchPhase::BEGAN, {100, 200}, {0, 0}, true},
      {TouchPhase::MOVED, {110, 220}, {10, 20}, true},
      {TouchPhase::MOVED, {120, 240}, {10, 20}, true},
      {TouchPhase::MOVED, {130, 260}, {10, 20}, true},
      {TouchPhase::STATIONARY, {130, 260}, {0, 0}, true},
      {TouchPhase::STATIONARY, {130, 260}, {0, 0}, true},
      {TouchPhase::ENDED, {130, 260}, {0, 0}, false},
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    runtime.Frame();
    ASSERT_EQ(input.TouchCount(), 1) << "frame " << f;
    const engine::Touch& touch = input.GetTouch(0);
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_EQ(touch.phase, frames[f].phase) << "frame " << f;
    EXPECT_EQ(touch.position, frames[f].position) << "frame " << f;
    EXPECT_EQ(touch.deltaPosition, frames[f].delta) << "frame " << f;
    EXPECT_EQ(input.PointerHeld(), frames[f].held) << "frame " << f;
    EXPECT_EQ(input.PointerPosition(), frames[f].position) << "frame " << f;
    // Down and up are true for a single frame each, while held spans frames 0 to 5 and is already
    // false in the frame of the release.
    EXPECT_EQ(input.PointerDown(), f == 0);
    EXPECT_EQ(input.PointerUp(), f == 6);
  }
  runtime.Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  // The touch left the list after its ended frame, so index 0 is now out of range and throws
  // instead of returning an old touch.
  EXPECT_THROW((void)input.GetTouch(0), std::out_of_range);
  EXPECT_TRUE(script.Done());
}

TEST_F(InputTest, KeysGoDownAndUpOncePerFrame) {
  script.KeyDown(0, Key::R);
  script.KeyDown(1, Key::R);  // auto-repeat while held
  script.KeyUp(2, Key::R);
  script.KeyDown(1, Key::Q);
  script.KeyUp(1, Key::Q);  // within the same frame: up comes a frame later
  script.KeyUp(3, Key::U);  // never went down
  // One row per frame. R's second down in frame 1 gives no new rDown; Q goes down and up in frame
  // 1, so its qUp shows in frame 2.
  const struct {
    bool rDown, rHeld, rUp, qDown, qHeld, qUp;
  } frames[] = {
      {true, true, false, false, false, false},
      {false, true, false, true, true, false},
      {false, false, true, false, false, true},
      {false, false, false, false, false, false},
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    runtime.Frame();
    const auto& e = frames[f];
    EXPECT_EQ(input.KeyDown(Key::R), e.rDown) << "frame " << f;
    EXPECT_EQ(input.KeyHeld(Key::R), e.rHeld) << "frame " << f;
    EXPECT_EQ(input.KeyUp(Key::R), e.rUp) << "frame " << f;
    EXPECT_EQ(input.KeyDown(Key::Q), e.qDown) << "frame " << f;
    EXPECT_EQ(input.KeyHeld(Key::Q), e.qHeld) << "frame " << f;
    EXPECT_EQ(input.KeyUp(Key::Q), e.qUp) << "frame " << f;
    EXPECT_FALSE(input.KeyUp(Key::U));
  }
}

// All three events are for frame 0. The press is reported at its own position, and the move is not
// lost: it arrives with the release one frame later, as the delta (2, 0).
TEST_F(InputTest, TapWithinOneFrameKeepsBothPhases) {
  script.Press(0, {10, 10});
  script.MoveTo(0, {12, 10});
  script.Release(0);
  runtime.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::BEGAN);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 10));
  EXPECT_TRUE(input.PointerDown());
  runtime.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::ENDED);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(12, 10));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(2, 0));
  EXPECT_TRUE(input.PointerUp());
  runtime.Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, SeveralFingersKeepTheirOrder) {
  script.TouchDown(0, 5, {1, 1});
  script.TouchDown(1, 9, {2, 2});
  script.TouchUp(2, 5, {1, 1});
  // Finger 5 is gone by frame 3, so finger 9 moves to index 0 before it is canceled in frame 4.
  script.TouchCancel(4, 9, {2, 2});
  runtime.Frame();
  runtime.Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 5);
  EXPECT_EQ(input.GetTouch(1).fingerId, 9);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::BEGAN);
  runtime.Frame();
  EXPECT_EQ(TouchOf(5)->phase, TouchPhase::ENDED);
  EXPECT_EQ(TouchOf(9)->phase, TouchPhase::STATIONARY);
  runtime.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 9);
  runtime.Frame();
  EXPECT_EQ(TouchOf(9)->phase, TouchPhase::CANCELED);
  runtime.Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  // Unlike Press(), TouchDown() makes a touch without pressing the pointer.
  EXPECT_FALSE(input.PointerHeld());  // raw touches leave the pointer alone
}

TEST_F(InputTest, LostReleaseCancelsTheOldTouchBeforeTheNewOne) {
  script.TouchDown(0, 0, {1, 1});
  // The same finger goes down again with no release between. Frame 2 can show only one phase for
  // it, so it cancels the old touch at its old position, and the new one begins in frame 3.
  script.TouchDown(2, 0, {50, 50});
  runtime.RunFrames(3);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::CANCELED);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(1, 1));
  runtime.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::BEGAN);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(50, 50));
}

TEST_F(InputTest, FramesCountFromInstallationAndCallsGoToTheNextFrame) {
  input.SetSource(nullptr);
  // These five frames pass without a source and must not count towards the next script's frame
  // numbers.
  runtime.RunFrames(5);
  auto& late = input.EmplaceSource<ScriptedInputSource>();
  // Frame 1 is the second frame after installation, so the first frame below shows no touch.
  late.Press(1, {3, 4});
  runtime.Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  runtime.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::BEGAN);

  // Frames 0 and 1 have run. A call without a frame number goes to this next frame, so the key is
  // not down until that frame runs.
  EXPECT_EQ(late.NextFrame(), 2);
  late.KeyDown(Key::SPACE);
  EXPECT_FALSE(input.KeyDown(Key::SPACE));
  runtime.Frame();
  EXPECT_TRUE(input.KeyDown(Key::SPACE));
}

TEST_F(InputTest, ReplacingTheSourceReleasesWhatItHeld) {
  script.Press(0, {7, 7});
  script.KeyDown(0, Key::ESCAPE);
  runtime.RunFrames(2);
  ASSERT_TRUE(input.PointerHeld() && input.KeyHeld(Key::ESCAPE));
  // The new script is empty, so the cancel and the key release seen next come from the replacement
  // itself; without them the touch and key would stay held for good.
  input.EmplaceSource<ScriptedInputSource>();
  runtime.Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::CANCELED);
  EXPECT_TRUE(input.KeyUp(Key::ESCAPE));
  EXPECT_FALSE(input.KeyHeld(Key::ESCAPE));
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
  runtime.Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
