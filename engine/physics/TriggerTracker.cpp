/*
 * Finds the trigger pairs that overlap now, compares them with the pairs of the previous update
 * and tells both sides of each new pair. Update does the geometry and queues what began; Deliver
 * runs the callbacks later, so they cannot disturb the tree walk. Deliver has to run before the
 * next Update, which empties the queue.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/Layers.h"
#include "engine/physics/ShapeTests.h"

namespace engine {
namespace {

// The same key whichever way round the pair is given: ids 7 and 3 both ways make 3 << 32 | 7. Keys
// stay unique only while ids fit in 32 bits.
std::uint64_t PairKey(const Collider& a, const Collider& b) {
  const auto x = static_cast<std::uint64_t>(a.InstanceId());
  const auto y = static_cast<std::uint64_t>(b.InstanceId());
  return x < y ? (x << 32 | y) : (y << 32 | x);
}

void Tell(Ref<Collider> self, Ref<Collider> other) {
  Collider* collider = self.TryGet();
  if (!collider) return;
  // The owner is held apart from the collider, so its remaining components are still told if a
  // callback destroys only the collider.
  Ref<SceneObject> owner(&collider->Owner());
  // Callbacks may destroy either side or change the owner's components: re-check at each turn.
  for (int i = 0; owner && i < owner->ComponentCount(); ++i) {
    Collider* otherCollider = other.TryGet();
    if (!otherCollider) return;
    Component* component = owner->ComponentAt(i);
    Lifecycle::Guarded(*component, "OnTriggerEntered",
                       [&] { component->OnTriggerEntered(*otherCollider); });
  }
}

}  // namespace

TriggerTracker::TriggerTracker() {
  previous_.reserve(256);
  current_.reserve(256);
  begun_.reserve(64);
}

void TriggerTracker::Update(std::span<Collider* const> triggers, const ColliderTree& tree) {
  current_.clear();
  for (Collider* trigger : triggers) {
    const int triggerLayer = trigger->Owner().Layer();
    const RigidBody* triggerBody = trigger->AttachedBody();
    tree.Overlap(trigger->Shape().Bounds(), [&](Collider* other) {
      if (other == trigger) return;
      const RigidBody* otherBody = other->AttachedBody();
      // This test also ensures that the equality below compares real bodies, not two nulls.
      if (!triggerBody && !otherBody) return;
      if (triggerBody && triggerBody == otherBody) return;
      // Two triggers meet from both sides; the lower id finds the pair.
      if (other->IsTrigger() && other->InstanceId() < trigger->InstanceId()) return;
      if (!Layers::Collide(triggerLayer, other->Owner().Layer())) return;
      if (!ShapeTests::Overlap(trigger->Shape(), other->Shape())) return;
      const bool triggerFirst = trigger->InstanceId() < other->InstanceId();
      current_.push_back({PairKey(*trigger, *other), triggerFirst ? trigger : other,
                          triggerFirst ? other : trigger});
    });
  }
  // The merge below needs ascending keys on both sides; previous_ inherits this order, which also
  // fixes the order of delivery.
  std::sort(current_.begin(), current_.end(),
            [](const Found& x, const Found& y) { return x.key < y.key; });

  begun_.clear();
  auto old = previous_.begin();
  for (const Found& found : current_) {
    while (old != previous_.end() && *old < found.key) ++old;
    // With previous keys 3, 8 and current keys 3, 5, only 5 is queued: 3 matches, and 8 has ended
    // and is dropped without notice.
    if (old == previous_.end() || *old != found.key) begun_.push_back({found.a, found.b});
  }
  previous_.clear();
  for (const Found& found : current_) previous_.push_back(found.key);
}

void TriggerTracker::Deliver() {
  for (const Begun& pair : begun_) {
    Tell(pair.a, pair.b);
    Tell(pair.b, pair.a);
  }
  begun_.clear();
}

}  // namespace engine
