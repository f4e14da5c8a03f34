/*
 * Holds the screen's size, orientation and permitted rotations as plain values that callers set
 * and read back. Nothing here turns or resizes a real window, and changing the orientation leaves
 * width and height as they were. Each accessor goes through State(), so all of them see the same
 * object.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/Services.h"

namespace engine {
namespace {

struct ScreenState {
  int width = 1080;
  int height = 1920;
  ScreenOrientation orientation = ScreenOrientation::PORTRAIT;
  // The four permissions are independent of each other and of orientation; even clearing all of
  // them is accepted.
  bool portrait = true;
  bool portraitUpsideDown = true;
  bool landscapeLeft = true;
  bool landscapeRight = true;
};

// Looked up on every call rather than cached, so a change of the current Services is followed at
// once.
ScreenState& State() {
  return Services::Of<ScreenState>();
}

}  // namespace

int Screen::Width() {
  return State().width;
}
int Screen::Height() {
  return State().height;
}

void Screen::SetSize(int width, int height) {
  // A zero-sized screen would turn every aspect ratio and pixel conversion into a division by 0.
  State().width = std::max(1, width);
  // Each side is clamped on its own: SetSize(0, 720) stores 1 by 720.
  State().height = std::max(1, height);
}

ScreenOrientation Screen::Orientation() {
  return State().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
  State().orientation = orientation;
}

bool Screen::AutorotateToPortrait() {
  return State().portrait;
}
void Screen::SetAutorotateToPortrait(bool allowed) {
  State().portrait = allowed;
}
bool Screen::AutorotateToPortraitUpsideDown() {
  return State().portraitUpsideDown;
}
void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) {
  State().portraitUpsideDown = allowed;
}
bool Screen::AutorotateToLandscapeLeft() {
  return State().landscapeLeft;
}
void Screen::SetAutorotateToLandscapeLeft(bool allowed) {
  State().landscapeLeft = allowed;
}
bool Screen::AutorotateToLandscapeRight() {
  return State().landscapeRight;
}
void Screen::SetAutorotateToLandscapeRight(bool allowed) {
  State().landscapeRight = allowed;
}

}  // namespace engine
