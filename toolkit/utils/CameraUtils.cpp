/*
 * Computes view sizes from one relation, height = 2 * distance * tan(fov / 2), with width as
 * height times aspect and the camera depth found by solving it backwards. The overloads that take
 * a camera only gather its values and the screen aspect and pass them to the numeric versions,
 * which keeps each formula in one place. The viewport tests work separately, from a
 * view-projection matrix.
 */
#include "toolkit/utils/CameraUtils.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Varn::LumoToolkit {
namespace {

constexpr float kDegToRad = 0.017453292f;

// Half the view height at distance 1; the angle is halved because the view is symmetric about its
// axis.
float HalfFovTan(float fieldOfView) {
  return std::tan(fieldOfView * 0.5f * kDegToRad);
}

}  // namespace

float CameraUtils::GetFrustumHeightAtZ(float fieldOfView, float camZ, float z) {
  // The absolute value lets the camera stand on either side of z: 90 degrees from -10 to 0 gives 2
  // * 10 * 1 = 20.
  return 2.0f * std::fabs(camZ - z) * HalfFovTan(fieldOfView);
}

float CameraUtils::GetFrustumWidthAtZ(float fieldOfView, float aspect, float camZ, float z) {
  return GetFrustumHeightAtZ(fieldOfView, camZ, z) * aspect;
}

float CameraUtils::GetCamZForFrustumWidthAtZ(float fieldOfView, float aspect, float z,
                                             float width) {
  // The factor -2 puts the camera on the negative side. With 90 degrees, aspect 2, z 0 and width
  // 40 the result is -10, where GetFrustumWidthAtZ gives 40 again. Field of view and aspect must
  // not be zero.
  return z + width / (HalfFovTan(fieldOfView) * -2.0f * aspect);
}

CameraUtils::CamBounds CameraUtils::GetCamBounds(float fieldOfView, float camY, float camZ,
                                                 float z) {
  const float h = GetFrustumHeightAtZ(fieldOfView, camZ, z);
  return {camY + h / 2.0f, camY - h / 2.0f};
}

CameraUtils::CamBounds CameraUtils::GetCamBounds(const engine::Camera& cam, float z) {
  const engine::Vec3 position = cam.GetTransform().Position();
  return GetCamBounds(cam.FieldOfView(), position.y, position.z, z);
}

float CameraUtils::GetFrustumHeightAtZ(const engine::Camera& cam, float z) {
  return GetFrustumHeightAtZ(cam.FieldOfView(), cam.GetTransform().Position().z, z);
}

float CameraUtils::GetFrustumWidthAtZ(const engine::Camera& cam, float z) {
  return GetFrustumWidthAtZ(cam.FieldOfView(), engine::Camera::ScreenAspect(),
                            cam.GetTransform().Position().z, z);
}

float CameraUtils::GetCamZForFrustumWidthAtZ(const engine::Camera& cam, float z, float width) {
  return GetCamZForFrustumWidthAtZ(cam.FieldOfView(), engine::Camera::ScreenAspect(), z, width);
}

float CameraUtils::GetHorizontalFieldOfView(float fieldOfView, float aspect) {
  // Tangents scale with the aspect, angles do not: 90 degrees at aspect 2 gives about 127, not
  // 180.
  return 2.0f * std::atan(HalfFovTan(fieldOfView) * aspect) / kDegToRad;
}

bool CameraUtils::IsInViewport(const engine::Mat4& viewProjection, engine::Vec3 world) {
  const engine::Vec4 clip = viewProjection * engine::Vec4(world, 1.0f);
  // Comparing against w avoids a division by zero, and w > 0 rejects points behind the camera. The
  // depth test expects a matrix whose clip z runs from -w to w.
  return clip.w > 0.0f && std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w &&
         std::fabs(clip.z) <= clip.w;
}

bool CameraUtils::IsBoxInViewport(const engine::Mat4& viewProjection,
                                  const engine::Mat4& localToWorld, engine::Vec3 min,
                                  engine::Vec3 max) {
  const engine::Mat4 toClip = viewProjection * localToWorld;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the index picks max over min on one axis: corner 5 (binary 101) is max.x, min.y,
    // max.z.
    const engine::Vec3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                             (corner & 4) ? max.z : min.z);
    const engine::Vec4 clip = toClip * engine::Vec4(local, 1.0f);
    // One outside corner settles it. The view volume is convex, so eight inside corners put the
    // whole box inside.
    if (!(clip.w > 0.0f && std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w &&
          std::fabs(clip.z) <= clip.w))
      return false;
  }
  return true;
}

}  // namespace Varn::LumoToolkit
