#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

/// A perspective view of the scene from its object, looking along the object's forward (+z)
/// with its up. The aspect comes from the screen. Clears to a vertical sky gradient and fades
/// distant surfaces into the horizon colour. Works headless: the projections need no window.
class Camera final : public Component {
 public:
  /// Vertical field of view in degrees, kept within [1, 179] when used (default 60).
  float fieldOfView = 60.0f;
  /// Narrowest horizontal field of view in degrees the view keeps at any aspect: a screen too
  /// tall for it widens the vertical field of view until the view is this wide (0: off).
  float minHorizontalFieldOfView = 0.0f;
  /// Near and far clip distances in metres; near above 0, far beyond near.
  float nearClip = 0.1f;
  float farClip = 300.0f;
  /// Sky colours (sRGB, alpha ignored): straight up, at the horizon, and below it.
  Colour skyTop{0.36f, 0.62f, 0.95f, 1.0f};
  Colour skyHorizon{0.86f, 0.93f, 1.0f, 1.0f};
  Colour skyBottom{0.72f, 0.80f, 0.90f, 1.0f};
  /// Distance fog: surfaces begin to fade at fogStart metres and are the horizon colour at
  /// fogEnd; fogEnd at or below fogStart turns fog off.
  float fogStart = 25.0f;
  float fogEnd = 90.0f;

  /// The first enabled camera of the current runtime's scene, or null.
  static Camera* Main();

  /// Width over height of the screen (always above 0).
  static float ScreenAspect();
  /// World to view: the camera at the origin looking down +z, y up (left-handed).
  Mat4 ViewMatrix() const;
  /// View to clip space for the given aspect (width over height).
  Mat4 ProjectionMatrix(float aspect) const;
  /// ProjectionMatrix(ScreenAspect()) * ViewMatrix().
  Mat4 ViewProjection() const;

  /// A world point in viewport space: x and y in [0, 1] across the view from the bottom-left
  /// corner, z its distance in metres in front of the camera (negative behind it).
  Vec3 WorldToViewport(Vec3 world) const;
  /// A world point in screen pixels from the bottom-left corner; z as in WorldToViewport.
  Vec3 WorldToScreen(Vec3 world) const;
  /// The world-space ray through a screen point (pixels from the bottom-left corner): its
  /// origin on the near plane and its unit direction.
  void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

  /// Clip distances as drawing uses them (sanitised).
  float NearClip() const;
  float FarClip() const;
  /// Vertical field of view in degrees as drawing uses it at the screen's aspect: fieldOfView
  /// sanitised, widened where the screen is too tall for minHorizontalFieldOfView.
  float FieldOfView() const;
  /// The same at `aspect` (width over height).
  float FieldOfView(float aspect) const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
