#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Collider;

/// Bounding-volume tree of every collider in a world, one leaf per collider, for the queries
/// and the trigger tests. Traversals are recursive and allocate nothing.
class ColliderTree {
 public:
  using Leaf = btDbvtNode*;

  ColliderTree() = default;
  ColliderTree(const ColliderTree&) = delete;
  ColliderTree& operator=(const ColliderTree&) = delete;

  /// Adds a leaf for `collider` holding `bounds`.
  Leaf Insert(const Aabb& bounds, Collider* collider);
  /// Moves a leaf to `bounds`; the stored box is fattened so that small moves cost nothing.
  void Update(Leaf leaf, const Aabb& bounds);
  /// Takes a leaf out.
  void Remove(Leaf leaf);
  /// One incremental rebalancing pass (once per step).
  void Optimize() { tree_.optimizeIncremental(1); }
  /// Number of leaves.
  int Count() const { return tree_.m_leaves; }

  /// Calls visit(Collider*) for every leaf whose box meets `box`.
  template <class F>
  void Overlap(const Aabb& box, F&& visit) const {
    if (tree_.m_root) OverlapNode(tree_.m_root, box, visit);
  }

  /// Calls visit(Collider*) for every leaf whose box, grown by `radius`, meets the segment from
  /// `origin` along unit `direction` of `length` metres. The visitor may shorten `length`
  /// while the walk goes on (nearest-hit queries).
  template <class F>
  void Cast(Vec3 origin, Vec3 direction, float& length, float radius, F&& visit) const {
    if (!tree_.m_root) return;
    Ray ray{origin, Vec3(0.0f), radius};
    for (int i = 0; i < 3; ++i)
      ray.inverse[i] =
          direction[i] != 0.0f ? 1.0f / direction[i] : std::copysign(1e30f, direction[i]);
    CastNode(tree_.m_root, ray, length, visit);
  }

 private:
  struct Ray {
    Vec3 origin;
    Vec3 inverse;
    float radius;
  };

  static bool Meets(const btDbvtNode* node, const Aabb& box) {
    const btVector3& lo = node->volume.Mins();
    const btVector3& hi = node->volume.Maxs();
    return lo.x() <= box.max.x && hi.x() >= box.min.x && lo.y() <= box.max.y &&
           hi.y() >= box.min.y && lo.z() <= box.max.z && hi.z() >= box.min.z;
  }

  static bool Meets(const btDbvtNode* node, const Ray& ray, float length) {
    const btVector3& lo = node->volume.Mins();
    const btVector3& hi = node->volume.Maxs();
    float near = 0.0f;
    float far = length;
    for (int i = 0; i < 3; ++i) {
      float t1 = (lo[i] - ray.radius - ray.origin[i]) * ray.inverse[i];
      float t2 = (hi[i] + ray.radius - ray.origin[i]) * ray.inverse[i];
      if (t1 > t2) std::swap(t1, t2);
      near = std::max(near, t1);
      far = std::min(far, t2);
      if (near > far) return false;
    }
    return true;
  }

  template <class F>
  static void OverlapNode(const btDbvtNode* node, const Aabb& box, F& visit) {
    if (!Meets(node, box)) return;
    if (node->isleaf()) {
      visit(static_cast<Collider*>(node->data));
      return;
    }
    OverlapNode(node->childs[0], box, visit);
    OverlapNode(node->childs[1], box, visit);
  }

  template <class F>
  static void CastNode(const btDbvtNode* node, const Ray& ray, float& length, F& visit) {
    if (!Meets(node, ray, length)) return;
    if (node->isleaf()) {
      visit(static_cast<Collider*>(node->data));
      return;
    }
    CastNode(node->childs[0], ray, length, visit);
    CastNode(node->childs[1], ray, length, visit);
  }

  btDbvt tree_;
};

}  // namespace engine
