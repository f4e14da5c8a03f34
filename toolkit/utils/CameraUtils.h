#pragma once

#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace Varn::LumoToolkit {

/// Frustum sizes of a perspective camera that looks along the world z axis: depth is the
/// distance along world z only. Field of view is vertical, in degrees; aspect is width over
/// height (a camera's comes from the screen); lengths in metres.
class CameraUtils {
 public:
  /// World heights of the top and bottom edges of the view at a depth.
  struct CamBounds {
    float top = 0.0f;
    float bottom = 0.0f;
  };

  /// Top and bottom of `cam`'s view at world depth `z`.
  static CamBounds GetCamBounds(const engine::Camera& cam, float z);
  /// Height of `cam`'s view at world depth `z`.
  static float GetFrustumHeightAtZ(const engine::Camera& cam, float z);
  /// Width of `cam`'s view at world depth `z`.
  static float GetFrustumWidthAtZ(const engine::Camera& cam, float z);
  /// The depth at which `cam` would see exactly `width` at depth `z`, on the negative side.
  static float GetCamZForFrustumWidthAtZ(const engine::Camera& cam, float z, float width);

  /// View height at world depth `z` for a camera at world depth `camZ`.
  static float GetFrustumHeightAtZ(float fieldOfView, float camZ, float z);
  /// View width at world depth `z`: the height times `aspect`.
  static float GetFrustumWidthAtZ(float fieldOfView, float aspect, float camZ, float z);
  /// The camera depth, on the negative side of `z`, at which the view is `width` wide at `z`.
  static float GetCamZForFrustumWidthAtZ(float fieldOfView, float aspect, float z, float width);
  /// Top and bottom of the view at depth `z` for a camera at world height `camY`.
  static CamBounds GetCamBounds(float fieldOfView, float camY, float camZ, float z);

  /// Horizontal field of view in degrees of a view `fieldOfView` degrees high at `aspect`.
  static float GetHorizontalFieldOfView(float fieldOfView, float aspect);
  /// Whether `world` lies between the near and far planes and projects inside the viewport of
  /// `viewProjection` (such as Camera::ViewProjection()).
  static bool IsInViewport(const engine::Mat4& viewProjection, engine::Vec3 world);
  /// Whether all eight corners of the box from `min` to `max`, in the space `localToWorld` maps
  /// to the world, are in the viewport: the box is wholly on screen.
  static bool IsBoxInViewport(const engine::Mat4& viewProjection, const engine::Mat4& localToWorld,
                              engine::Vec3 min, engine::Vec3 max);

  CameraUtils() = delete;
};

}  // namespace Varn::LumoToolkit
