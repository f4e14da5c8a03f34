/*
 * Translates SDL events into the engine's input events and queues them until Poll moves them out.
 * Handle filters each event, converts its position to drawable pixels with y pointing up, and
 * tracks which fingers, keys and left mouse press are down. That held state decides which touch id
 * an event belongs to, and lets FocusLost end whatever is still pressed. SetViewSize has to supply
 * real sizes before positions mean anything, since all four sizes start at 1.
 */
#include "engine/device/SdlInputSource.h"

#include <string_view>

#include "engine/core/Utf8.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Events queued between two frames; a flood beyond this (a stalled frame) drops moves first.
constexpr std::size_t kQueueCapacity = 512;

}  // namespace

SdlInputSource::SdlInputSource() {
  queue_.reserve(kQueueCapacity);
}

void SdlInputSource::SetViewSize(int windowWidth, int windowHeight, int drawableWidth,
                                 int drawableHeight) {
  // A minimised window reports 0×0; keep the last usable size so no position divides by 0.
  if (windowWidth > 0 && windowHeight > 0) {
    windowWidth_ = static_cast<float>(windowWidth);
    windowHeight_ = static_cast<float>(windowHeight);
  }
  if (drawableWidth > 0 && drawableHeight > 0) {
    drawableWidth_ = static_cast<float>(drawableWidth);
    drawableHeight_ = static_cast<float>(drawableHeight);
  }
}

// Scales window coordinates to drawable pixels and flips y, because SDL counts from the top. With
// an 800×600 window and a 1600×1200 drawable, (100, 50) becomes (200, 1100).
Vec2 SdlInputSource::FromWindow(float x, float y) const {
  const float sx = drawableWidth_ / windowWidth_;
  const float sy = drawableHeight_ / windowHeight_;
  return {x * sx, drawableHeight_ - y * sy};
}

// SDL gives finger positions as fractions of the window from the top left, so the window's size is
// not needed: y = 0.25 on a drawable 1200 high becomes 900.
Vec2 SdlInputSource::FromNormalised(float x, float y) const {
  return {x * drawableWidth_, (1.0f - y) * drawableHeight_};
}

// Released slots keep their old finger id, so the down flag must be checked along with the id.
int SdlInputSource::FingerSlot(std::int64_t finger) const {
  for (int i = 0; i < InputSystem::kMaxTouches; ++i)
    if (fingerDown_[i] && fingers_[i] == finger) return i;
  return kNoFinger;
}

// Id 0 is withheld while the left mouse button holds it, so a finger and the mouse never share a
// touch.
int SdlInputSource::FreeTouchId() const {
  for (int i = 0; i < InputSystem::kMaxTouches; ++i)
    if (!fingerDown_[i] && !(i == 0 && mouseDown_)) return i;
  return kNoFinger;
}

bool SdlInputSource::Handle(const SDL_Event& event) {
  // Moves are the only events worth dropping when a frame stalls.
  const bool full = queue_.size() >= kQueueCapacity;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL mirrors touches as mouse events; the finger events already carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 at =
          FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      mouse_ = at;
      // The middle button and any extra ones all become button 2.
      const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : 2;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      queue_.push_back(down ? InputEvent::PointerDown(at, button)
                            : InputEvent::PointerUp(at, button));
      // Touch 0 follows the left button only when its state changes. A release whose press was
      // refused because a finger held touch 0, or was already canceled by FocusLost, therefore
      // queues no stray TouchUp.
      if (button == 0 && down != mouseDown_) {
        if (down && fingerDown_[0]) return true;  // touch 0 is a finger's: the mouse waits
        mouseDown_ = down;
        queue_.push_back(down ? InputEvent::TouchDown(0, at) : InputEvent::TouchUp(0, at));
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      // The limit is soft: presses, releases, keys and text are still queued beyond it, since
      // losing a release would leave something held.
      if (full) return true;
      mouse_ = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      queue_.push_back(InputEvent::PointerMove(mouse_));
      if (mouseDown_) queue_.push_back(InputEvent::TouchMove(0, mouse_));
      return true;
    }
    case SDL_FINGERDOWN: {
      const int id = FreeTouchId();
      // With no free id the finger is ignored for its whole life, as its later motion and release
      // find no slot either.
      if (id == kNoFinger) return true;
      fingers_[id] = event.tfinger.fingerId;
      fingerDown_[id] = true;
      queue_.push_back(InputEvent::TouchDown(id, FromNormalised(event.tfinger.x, event.tfinger.y)));
      return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = FingerSlot(event.tfinger.fingerId);
      if (id == kNoFinger) return true;
      const Vec2 at = FromNormalised(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERUP) {
        // Freeing the slot lets the next finger reuse this id, so the TouchUp queued here must
        // come before that finger's TouchDown.
        fingerDown_[id] = false;
        queue_.push_back(InputEvent::TouchUp(id, at));
      } else if (!full) {
        queue_.push_back(InputEvent::TouchMove(id, at));
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyFromScancode(event.key.keysym.scancode);
      if (key == Key::NONE) return true;
      const bool down = event.type == SDL_KEYDOWN;
      // Auto-repeat is dropped so that one physical press gives one KeyDown.
      if (down && event.key.repeat) return true;
      keysHeld_[static_cast<std::size_t>(key)] = down;
      queue_.push_back(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      return true;
    }
    case SDL_TEXTINPUT:
      QueueText(event.text.text);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusLost();
      return false;  // the app hears about focus too
    default:
      return false;
  }
}

// Queues the endings itself because the real releases may go to another window. Clearing each flag
// as its event is queued makes a second call add nothing. Fingers are canceled at the last mouse
// position, since their own positions are not stored.
void SdlInputSource::FocusLost() {
  if (mouseDown_) {
    mouseDown_ = false;
    queue_.push_back(InputEvent::TouchCancel(0, mouse_));
    queue_.push_back(InputEvent::PointerUp(mouse_));
  }
  for (int i = 0; i < InputSystem::kMaxTouches; ++i) {
    if (!fingerDown_[i]) continue;
    fingerDown_[i] = false;
    queue_.push_back(InputEvent::TouchCancel(i, mouse_));
  }
  for (int k = 0; k < kKeyCount; ++k) {
    if (!keysHeld_[static_cast<std::size_t>(k)]) continue;
    keysHeld_[static_cast<std::size_t>(k)] = false;
    queue_.push_back(InputEvent::KeyUp(static_cast<Key>(k)));
  }
}

// Appends in arrival order after whatever the caller already has. Clearing keeps the queue's
// capacity, so a usual frame does not allocate.
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
  events.insert(events.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

// One text event per code point, as the scripted source sends them.
void SdlInputSource::QueueText(const char* utf8) {
  const std::string_view text(utf8);
  // The loop has no step of its own: DecodeUtf8 must move i forward by at least one byte each
  // time, or it would never end.
  for (std::size_t i = 0; i < text.size();) queue_.push_back(InputEvent::Text(DecodeUtf8(text, i)));
}

Key SdlInputSource::KeyFromScancode(int scancode) {
  // The three range mappings need Key's letters, digits 1 to 9 and F keys to be consecutive and in
  // SDL's order: SDL_SCANCODE_C is two past A and gives the value two past Key::A.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::DIGIT_1) + (scancode - SDL_SCANCODE_1));
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
  switch (scancode) {
    // SDL places 0 after 9, so it cannot join the range that starts at 1.
    case SDL_SCANCODE_0:
      return Key::DIGIT_0;
    case SDL_SCANCODE_ESCAPE:
      return Key::ESCAPE;
    case SDL_SCANCODE_AC_BACK:
      return Key::ESCAPE;  // a device's back key
    case SDL_SCANCODE_SPACE:
      return Key::SPACE;
    case SDL_SCANCODE_RETURN:
      return Key::RETURN;
    case SDL_SCANCODE_KP_ENTER:
      return Key::RETURN;
    case SDL_SCANCODE_BACKSPACE:
      return Key::BACKSPACE;
    case SDL_SCANCODE_TAB:
      return Key::TAB;
    case SDL_SCANCODE_DELETE:
      return Key::DELETE;
    case SDL_SCANCODE_UP:
      return Key::UP;
    case SDL_SCANCODE_DOWN:
      return Key::DOWN;
    case SDL_SCANCODE_LEFT:
      return Key::LEFT;
    case SDL_SCANCODE_RIGHT:
      return Key::RIGHT;
    case SDL_SCANCODE_LSHIFT:
      return Key::LEFT_SHIFT;
    case SDL_SCANCODE_RSHIFT:
      return Key::RIGHT_SHIFT;
    case SDL_SCANCODE_LCTRL:
      return Key::LEFT_CTRL;
    case SDL_SCANCODE_RCTRL:
      return Key::RIGHT_CTRL;
    case SDL_SCANCODE_LALT:
      return Key::LEFT_ALT;
    case SDL_SCANCODE_RALT:
      return Key::RIGHT_ALT;
    default:
      return Key::NONE;
  }
}

}  // namespace engine
