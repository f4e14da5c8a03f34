#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class btCollisionShape;
class btRigidBody;

namespace engine {

/// Storage for Bullet's rigid bodies, in blocks of many side by side: Bullet walks its bodies
/// in the order they were added every step, and bodies made one after another (a character's
/// parts, a crowd spawning) lie next to each other instead of all over the heap. A freed place
/// is the next one handed out. Not shared between threads: one world's bodies are made and
/// freed on the thread that runs it.
class BodyArena {
 public:
  BodyArena() = default;
  ~BodyArena();
  BodyArena(const BodyArena&) = delete;
  BodyArena& operator=(const BodyArena&) = delete;

  /// Returns its body to the arena it came from; keeps the arena alive while the body lives
  /// (a body may outlive its world when it left the world first).
  struct Release {
    std::shared_ptr<BodyArena> arena;
    void operator()(btRigidBody* body) const;
  };
  using Body = std::unique_ptr<btRigidBody, Release>;

  /// A new static body of `shape` (mass and flags are set as it joins), in `arena`.
  static Body Make(const std::shared_ptr<BodyArena>& arena, btCollisionShape* shape);

 private:
  void* Take();
  void Give(void* place);

  std::vector<void*> blocks_;
  std::vector<void*> free_;  // places handed back, the last one first out
  std::size_t nextInBlock_ = 0;
};

}  // namespace engine
