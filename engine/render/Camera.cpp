/*
 * Turns a camera's transform and lens fields into view and projection matrices, and converts
 * points between world, viewport and screen with them. The public fields may hold any value;
 * NearClip, FarClip and FieldOfView clean them on each use, and ProjectionMatrix reads only those
 * results. Enabled cameras register in a process-wide list, which Main filters by the current
 * runtime.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Enabled cameras in the order they were enabled; Main() picks the oldest of the current scene.
std::vector<Camera*>& EnabledCameras() {
  // Built on first use, so it is ready even if a camera is enabled during static initialisation.
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera* Camera::Main() {
  Runtime* runtime = Runtime::Current();
  for (Camera* camera : EnabledCameras())
    if (camera->Owner().GetScene().GetRuntime() == runtime) return camera;
  return nullptr;
}

void Camera::OnEnabled() {
  EnabledCameras().push_back(this);
}

void Camera::OnDisabled() {
  std::erase(EnabledCameras(), this);
}

float Camera::ScreenAspect() {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

float Camera::NearClip() const {
  // The isfinite test rejects infinity and NaN, which would otherwise spread through the whole
  // projection matrix.
  return std::isfinite(nearClip) && nearClip > 1e-4f ? nearClip : 1e-4f;
}

float Camera::FarClip() const {
  const float nearest = NearClip();
  // Far must exceed near by at least 0.1%, or the depth range collapses towards a division by
  // zero. With near 0.1 and far 0.05 the result is 100.
  return std::isfinite(farClip) && farClip > nearest * 1.001f ? farClip : nearest * 1000.0f;
}

float Camera::FieldOfView() const {
  return FieldOfView(ScreenAspect());
}

float Camera::FieldOfView(float aspect) const {
  const float vertical = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
  // Written as !(x > 0) so that NaN also takes this exit.
  if (!(minHorizontalFieldOfView > 0.0f) || !std::isfinite(minHorizontalFieldOfView) ||
      !(aspect > 0.0f) || !std::isfinite(aspect))
    return vertical;
  // tan(horizontal / 2) = tan(vertical / 2) * aspect, solved for the vertical that keeps it.
  const float horizontal = std::min(minHorizontalFieldOfView, 179.0f);
  // For a minimum of 60 degrees at aspect 0.5: tan(30°) / 0.5 is about 1.155, whose arctangent
  // doubled is about 98.2 degrees. That replaces a vertical field of 60; on a wide screen the
  // result is smaller and the vertical field stands.
  const float keeping =
      2.0f * glm::degrees(std::atan(std::tan(glm::radians(horizontal) * 0.5f) / aspect));
  return std::clamp(std::max(vertical, keeping), 1.0f, 179.0f);
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  const Vec3 eye = t.Position();
  return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  // The NO variant maps depth to [-1, 1], near to far; ScreenPointToRay relies on those same two
  // values.
  return glm::perspectiveLH_NO(glm::radians(FieldOfView(aspect)), aspect, NearClip(), FarClip());
}

Mat4 Camera::ViewProjection() const {
  return ProjectionMatrix(ScreenAspect()) * ViewMatrix();
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  // The projection is applied separately from the view so that view.z, the distance in metres, is
  // still at hand for the result.
  const Vec4 clip = ProjectionMatrix(ScreenAspect()) * view;
  // A point on the camera plane has no projection; keep it finite rather than divide by 0.
  const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  // Behind the camera w is negative, so x and y come out mirrored through the centre; check z
  // before using them.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
  const Vec3 v = WorldToViewport(world);
  return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()),
          v.z};
}

// Undoes the projection at two depths and joins the results. Pixel (540, 960) on a 1080 by 1920
// screen becomes (0, 0), the middle of clip space.
void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
  const Mat4 inverse = glm::inverse(ViewProjection());
  const float x = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
  const float y = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
  Vec4 nearPoint = inverse * Vec4(x, y, -1.0f, 1.0f);
  Vec4 farPoint = inverse * Vec4(x, y, 1.0f, 1.0f);
  // The inverse of a perspective matrix leaves w other than 1, so each point must be divided by it
  // before the two are subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  origin = Vec3(nearPoint);
  direction = glm::normalize(Vec3(farPoint) - Vec3(nearPoint));
}

}  // namespace engine

ENGINE_FIELDS(engine::Camera, engine::Component) {
  t.Field("fieldOfView", &engine::Camera::fieldOfView);
  t.Field("minHorizontalFieldOfView", &engine::Camera::minHorizontalFieldOfView);
  t.Field("nearClip", &engine::Camera::nearClip);
  t.Field("farClip", &engine::Camera::farClip);
  t.Field("skyTop", &engine::Camera::skyTop);
  t.Field("skyHorizon", &engine::Camera::skyHorizon);
  t.Field("skyBottom", &engine::Camera::skyBottom);
  t.Field("fogStart", &engine::Camera::fogStart);
  t.Field("fogEnd", &engine::Camera::fogEnd);
}
