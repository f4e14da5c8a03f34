#include "engine/physics/ColliderTree.h"

namespace engine {
namespace {

// Leaves are stored this much larger than their shapes, so a walking character refits its
// leaves every few steps instead of every step; the exact tests after the tree make up for it.
constexpr float kLeafMargin = 0.15f;

btDbvtVolume ToVolume(const Aabb& box) {
  return btDbvtVolume::FromMM(btVector3(box.min.x, box.min.y, box.min.z),
                              btVector3(box.max.x, box.max.y, box.max.z));
}

}  // namespace

ColliderTree::Leaf ColliderTree::Insert(const Aabb& bounds, Collider* collider) {
  btDbvtVolume volume = ToVolume(bounds);
  volume.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
  return tree_.insert(volume, collider);
}

void ColliderTree::Update(Leaf leaf, const Aabb& bounds) {
  btDbvtVolume volume = ToVolume(bounds);
  tree_.update(leaf, volume, kLeafMargin);
}

void ColliderTree::Remove(Leaf leaf) {
  tree_.remove(leaf);
}

}  // namespace engine
