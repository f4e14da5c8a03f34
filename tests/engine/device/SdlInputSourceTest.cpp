/*
 * Feeds hand-made SDL events to the input source and checks what the input system reports after a
 * frame. Events given before a frame are seen in that frame, so each step is one batch of events,
 * one frame and then the queries. Mouse, fingers, keys and text all pass through the same Handle()
 * call. Losing the window's focus must let go of everything held, since the releases may never
 * arrive.
 */
#include "engine/device/SdlInputSource.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace {

using engine::InputSystem;
using engine::Key;
using engine::SdlInputSource;
using engine::TouchPhase;
using engine::Vec2;

// Motion and button events keep their position in different members of the SDL_Event union, so the
// type decides which one is filled.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// The members depend on their order: the runtime must exist before its input system is looked up,
// and that before the source is installed.
struct SdlInputFixture : ::testing::Test {
  engine::Runtime runtime;
  InputSystem& input = runtime.System<InputSystem>();
  SdlInputSource& source = input.EmplaceSource<SdlInputSource>();

  // Feeds `events`, runs one frame and returns touch 0's phase (or -1 without a touch).
  int FrameWith(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) source.Handle(e);
    runtime.Frame();
    return input.TouchCount() > 0 ? static_cast<int>(input.GetTouch(0).phase) : -1;
  }
};

TEST_F(SdlInputFixture, TheMouseIsTouchZeroThroughTheFivePhases) {
  // A 270×480 window on a 540×960 drawable (high DPI): positions double, y flips.
  source.SetViewSize(270, 480, 540, 960);
  EXPECT_EQ(FrameWith({Mouse(SDL_MOUSEBUTTONDOWN, 100, 400)}), int(TouchPhase::BEGAN));
  // x is 100 * 2 = 200; y is measured from the bottom, (480 - 400) * 2 = 160.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(200, 160));
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(FrameWith({Mouse(SDL_MOUSEMOTION, 110, 390)}), int(TouchPhase::MOVED));
  // Ten window pixels up is a smaller SDL y but a positive delta here, doubled to 20.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(20, 20));
  EXPECT_EQ(FrameWith({}), int(TouchPhase::STATIONARY));
  EXPECT_EQ(FrameWith({Mouse(SDL_MOUSEBUTTONUP, 110, 390)}), int(TouchPhase::ENDED));
  EXPECT_TRUE(input.PointerUp());
  EXPECT_EQ(FrameWith({}), -1);

  // Focus lost mid-press cancels the touch and lets the pointer go.
  EXPECT_EQ(FrameWith({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)}), int(TouchPhase::BEGAN));
  EXPECT_EQ(FrameWith({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}), int(TouchPhase::CANCELED));
  EXPECT_FALSE(input.PointerHeld());
  // The release that arrives later does not start or end anything.
  EXPECT_EQ(FrameWith({Mouse(SDL_MOUSEBUTTONUP, 10, 10)}), -1);
}

TEST_F(SdlInputFixture, FingersKeysAndText) {
  source.SetViewSize(540, 960, 540, 960);
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  // SDL's finger ids are arbitrary; the source hands out its own small ids from 0, as checked
  // below.
  down.tfinger.fingerId = 77;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.25f;
  SDL_Event second = down;
  second.tfinger.fingerId = 78;
  FrameWith({down, second});
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  // SDL gives finger positions as fractions of the window: 0.5 * 540 = 270 and, flipped, (1 -
  // 0.25) * 960 = 720.
  EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 720));
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  FrameWith({up});
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::ENDED);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::STATIONARY);

  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_Event repeat = escape;
  repeat.key.repeat = 1;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "hé", sizeof text.text.text);
  FrameWith({escape, repeat, text});
  EXPECT_TRUE(input.KeyDown(Key::ESCAPE));
  // The é is two bytes in UTF-8 but must arrive as one code point.
  EXPECT_EQ(std::u32string(input.TypedText().begin(), input.TypedText().end()), U"hé");
  FrameWith({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(input.KeyUp(Key::ESCAPE));  // nothing stays held behind the player's back
  // The first finger ended two frames ago and has left the list, so touch 0 is now the second
  // finger, still down until the focus went.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::CANCELED);
  EXPECT_TRUE(input.TypedText().empty());
}

TEST(SdlInputSource, MapsKeysByPosition) {
  // Both ends of each key range are covered. SDL orders its digits 1 to 9 and then 0, so 0 needs
  // its own check. A key without a counterpart gives NONE.
  const std::pair<SDL_Scancode, Key> cases[] = {
      {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_0, Key::DIGIT_0},
      {SDL_SCANCODE_9, Key::DIGIT_9},
      {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_AC_BACK, Key::ESCAPE},
      {SDL_SCANCODE_RCTRL, Key::RIGHT_CTRL},
      {SDL_SCANCODE_CAPSLOCK, Key::NONE},
  };
  for (const auto& [scancode, key] : cases)
    EXPECT_EQ(SdlInputSource::KeyFromScancode(scancode), key) << SDL_GetScancodeName(scancode);
}

}  // namespace
