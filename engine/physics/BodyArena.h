#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class btCollisionShape;
class btConvexInternalShape;
class btRigidBody;

namespace engine {

/// Storage for Bullet's rigid bodies and the colliders' shapes, each kind in blocks of many
/// side by side: Bullet walks its bodies, and their shapes, in the order they were added every
/// step, and the ones made one after another (a character's parts, a crowd spawning) lie next
/// to each other instead of all over the heap. A freed place is the next one handed out. Not
/// shared between threads: one world's bodies are made and freed on the thread that runs it.
class BodyArena {
 public:
  BodyArena();
  ~BodyArena();
  BodyArena(const BodyArena&) = delete;
  BodyArena& operator=(const BodyArena&) = delete;

  /// Returns its object to the arena it came from; keeps the arena alive while the object
  /// lives (a body or collider may outlive its world when it left the world first).
  template <class T>
  struct Release {
    std::shared_ptr<BodyArena> arena;
    void operator()(T* object) const;
  };
  using Body = std::unique_ptr<btRigidBody, Release<btRigidBody>>;
  using Shape = std::unique_ptr<btConvexInternalShape, Release<btConvexInternalShape>>;

  /// A new static body of `shape` (mass and flags are set as it joins), in `arena`.
  static Body Make(const std::shared_ptr<BodyArena>& arena, btCollisionShape* shape);
  /// A new collider shape of type T (a sphere, capsule or box) made from `args`, in `arena`.
  template <class T, class... Args>
  static Shape MakeShape(const std::shared_ptr<BodyArena>& arena, Args&&... args) {
    static_assert(sizeof(T) <= kShapePlace && alignof(T) <= kShapeAlignment);
    return Shape(new (arena->shapes_.Take()) T(std::forward<Args>(args)...),
                 Release<btConvexInternalShape>{arena});
  }

 private:
  static constexpr std::size_t kShapePlace = 128;
  static constexpr std::size_t kShapeAlignment = 16;

  // Places of one size in blocks.
  class Pool {
   public:
    Pool(std::size_t place, std::size_t alignment) : place_(place), alignment_(alignment) {}
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    void* Take();
    void Give(void* place) { free_.push_back(place); }

   private:
    std::size_t place_;
    std::size_t alignment_;
    std::vector<void*> blocks_;
    std::vector<void*> free_;  // places handed back, the last one first out
    std::size_t nextInBlock_ = 0;
  };

  void Give(btRigidBody* body) { bodies_.Give(body); }
  void Give(btConvexInternalShape* shape) { shapes_.Give(shape); }

  Pool bodies_;
  Pool shapes_;
};

}  // namespace engine
