#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"

union SDL_Event;

namespace engine {

/// Input from the SDL window's devices. The left mouse button is the pointer and touch 0
/// (canceled when the window loses focus mid-press); SDL finger events are touches with the
/// lowest free ids; keys by position, Escape being the device's back key; typed text for the
/// focused text field. The app feeds it every SDL event (Handle); InputSystem reads it once
/// a frame. Positions become drawable pixels from the bottom-left corner.
class SdlInputSource final : public InputSource {
 public:
  SdlInputSource();

  /// The window's size in screen coordinates and its drawable's in pixels (any may be 0).
  void SetViewSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  /// Takes one SDL event; returns whether it was input.
  bool Handle(const SDL_Event& event);
  /// The window lost focus: the mouse's press and every finger are canceled, held keys go up.
  void FocusLost();

  void Poll(std::vector<InputEvent>& events) override;

  /// The engine key at an SDL scancode, or Key::NONE.
  static Key KeyFromScancode(int scancode);

 private:
  static constexpr int kNoFinger = -1;

  Vec2 FromWindow(float x, float y) const;
  Vec2 FromNormalised(float x, float y) const;
  int FingerSlot(std::int64_t finger) const;
  int FreeTouchId() const;
  void QueueText(const char* utf8);

  std::vector<InputEvent> queue_;
  std::array<std::int64_t, InputSystem::kMaxTouches> fingers_{};  // SDL finger per touch id
  std::array<bool, InputSystem::kMaxTouches> fingerDown_{};
  std::bitset<kKeyCount> keysHeld_;
  bool mouseDown_ = false;
  Vec2 mouse_{0.0f};
  float windowWidth_ = 1.0f;
  float windowHeight_ = 1.0f;
  float drawableWidth_ = 1.0f;
  float drawableHeight_ = 1.0f;
};

}  // namespace engine
