#pragma once

namespace engine {

/// How the screen is turned.
enum class ScreenOrientation {
  PORTRAIT,
  PORTRAIT_UPSIDE_DOWN,
  LANDSCAPE_LEFT,
  LANDSCAPE_RIGHT,
  /// Follows the device within the allowed rotations.
  AUTO_ROTATION,
};

/// The screen: its size in pixels, its orientation and which rotations automatic rotation may
/// choose, kept in the current Services object. Headless runs keep a phone-sized 1080×1920
/// portrait screen; the window sets the real size. Main thread only.
class Screen {
 public:
  /// Width in pixels, at least 1.
  static int Width();
  /// Height in pixels, at least 1.
  static int Height();
  /// Sets the size in pixels; values below 1 are taken as 1.
  static void SetSize(int width, int height);

  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);

  /// Whether automatic rotation may turn the screen upright.
  static bool AutorotateToPortrait();
  static void SetAutorotateToPortrait(bool allowed);
  /// Whether automatic rotation may turn the screen upside down.
  static bool AutorotateToPortraitUpsideDown();
  static void SetAutorotateToPortraitUpsideDown(bool allowed);
  /// Whether automatic rotation may turn the screen to landscape, left side down.
  static bool AutorotateToLandscapeLeft();
  static void SetAutorotateToLandscapeLeft(bool allowed);
  /// Whether automatic rotation may turn the screen to landscape, right side down.
  static bool AutorotateToLandscapeRight();
  static void SetAutorotateToLandscapeRight(bool allowed);

  Screen() = delete;
};

}  // namespace engine
