#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Colour = glm::vec4;

/// Identity rotation.
inline Quat IdentityQuat() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll): roll first, then pitch,
/// then yaw (q = yaw · pitch · roll). Positive pitch looks down, positive yaw turns right.
Quat EulerToQuat(Vec3 degrees);
/// Euler angles in degrees of a rotation, each in [0, 360); inverse of EulerToQuat.
Vec3 QuatToEuler(Quat q);
/// `q` normalised; a zero-length (or non-finite) quaternion gives the identity.
Quat SafeNormalize(Quat q);

/// Linear interpolation with `t` clamped to [0, 1].
float Lerp(float a, float b, float t);
/// Where `value` lies between `a` and `b`, clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);
/// Moves `current` toward `target` by at most `maxDelta`, without overshooting.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Angle in [0, 360).
float WrapDegrees(float degrees);

/// 1 / v per component, with 0 where v is 0.
Vec3 SafeReciprocal(Vec3 v);

/// Whether every component is finite.
bool IsFinite(Vec3 v);
bool IsFinite(Quat q);

}  // namespace engine
