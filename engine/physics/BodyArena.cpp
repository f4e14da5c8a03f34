/*
 * Hands out fixed-size places for Bullet objects: a returned place first, otherwise the next
 * unused one in the newest block. Objects are constructed in their place, and their deleter
 * destroys them there before giving it back. Blocks are freed only with the arena, which the
 * deleters' shared pointers keep alive.
 */
#include "engine/physics/BodyArena.h"

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

constexpr std::size_t kBodyAlignment = 64;  // a cache line: a body starts on one
// Rounded up to whole cache lines: 700 bytes would take (700 + 63) / 64 = 11 lines, 704 bytes.
constexpr std::size_t kBodyPlace =
    (sizeof(btRigidBody) + kBodyAlignment - 1) / kBodyAlignment * kBodyAlignment;
constexpr std::size_t kPlacesPerBlock = 64;

}  // namespace

BodyArena::BodyArena()
    : bodies_(kBodyPlace, kBodyAlignment), shapes_(kShapePlace, kShapeAlignment) {}

BodyArena::~BodyArena() = default;

BodyArena::Pool::~Pool() {
  for (void* block : blocks_) ::operator delete (block, std::align_val_t{alignment_});
}

void* BodyArena::Pool::Take() {
  if (!free_.empty()) {
    void* place = free_.back();
    free_.pop_back();
    return place;
  }
  if (blocks_.empty() || nextInBlock_ == kPlacesPerBlock) {
    blocks_.push_back(::operator new (place_* kPlacesPerBlock, std::align_val_t{alignment_}));
    nextInBlock_ = 0;
    // Handing places back allocates nothing.
    free_.reserve(blocks_.size() * kPlacesPerBlock);
  }
  return static_cast<char*>(blocks_.back()) + place_ * nextInBlock_++;
}

BodyArena::Body BodyArena::Make(const std::shared_ptr<BodyArena>& arena, btCollisionShape* shape) {
  const btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
  return Body(new (arena->bodies_.Take()) btRigidBody(info), Release<btRigidBody>{arena});
}

template <class T>
void BodyArena::Release<T>::operator()(T* object) const {
  object->~T();
  arena->Give(object);
}

// The header only declares operator(), so both deleters are instantiated here.
template struct BodyArena::Release<btRigidBody>;
template struct BodyArena::Release<btConvexInternalShape>;

}  // namespace engine
