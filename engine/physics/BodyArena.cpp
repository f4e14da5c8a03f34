#include "engine/physics/BodyArena.h"

#include <btBulletDynamicsCommon.h>

#include <new>

namespace engine {
namespace {

constexpr std::size_t kAlignment = 64;  // a cache line: a body starts on one
constexpr std::size_t kPlace = (sizeof(btRigidBody) + kAlignment - 1) / kAlignment * kAlignment;
constexpr std::size_t kPlacesPerBlock = 64;

}  // namespace

BodyArena::~BodyArena() {
  for (void* block : blocks_) ::operator delete (block, std::align_val_t{kAlignment});
}

BodyArena::Body BodyArena::Make(const std::shared_ptr<BodyArena>& arena, btCollisionShape* shape) {
  const btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
  void* place = arena->Take();
  return Body(new (place) btRigidBody(info), Release{arena});
}

void BodyArena::Release::operator()(btRigidBody* body) const {
  body->~btRigidBody();
  arena->Give(body);
}

void* BodyArena::Take() {
  if (!free_.empty()) {
    void* place = free_.back();
    free_.pop_back();
    return place;
  }
  if (blocks_.empty() || nextInBlock_ == kPlacesPerBlock) {
    blocks_.push_back(::operator new (kPlace* kPlacesPerBlock, std::align_val_t{kAlignment}));
    nextInBlock_ = 0;
    // Handing places back allocates nothing.
    free_.reserve(blocks_.size() * kPlacesPerBlock);
  }
  return static_cast<char*>(blocks_.back()) + kPlace * nextInBlock_++;
}

void BodyArena::Give(void* place) {
  free_.push_back(place);
}

}  // namespace engine
