#pragma once

#include <LinearMath/btTransform.h>

#include "engine/math/Math.h"
#include "engine/physics/Pose.h"

namespace engine {

/// Conversions between the engine's math types and Bullet's (internal to the physics).
struct BulletMath {
  static btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
  static btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
  static btTransform ToBt(const Pose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
  }
  static Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
  static Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
  static Pose FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
  }
};

}  // namespace engine
