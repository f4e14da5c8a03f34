#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Object;

/// Thrown when code uses a Ref whose target has been destroyed.
class DestroyedObjectError : public std::runtime_error {
 public:
  explicit DestroyedObjectError(const std::string& objectName);
  /// Name the object had when it was destroyed.
  const std::string& ObjectName() const { return objectName_; }

 private:
  std::string objectName_;
};

/// Thrown when code uses an empty Ref.
class EmptyRefError : public std::logic_error {
 public:
  EmptyRefError() : std::logic_error("use of an empty reference") {}
};

namespace detail {

/// Shared record between an object and the Refs to it; outlives the object while Refs remain.
struct ObjectLink {
  Object* target = nullptr;  ///< null once the object is destroyed
  std::uint32_t refs = 1;    ///< the object's own share plus one per Ref
  std::string deadName;      ///< the object's name at destruction, for error messages
};

inline void Retain(ObjectLink* link) {
  if (link) ++link->refs;
}
inline void Release(ObjectLink* link) {
  if (link && --link->refs == 0) delete link;
}

}  // namespace detail

/// Base of everything that can be referenced and destroyed. Not copyable; owned by its parent,
/// scene or database. Main thread only.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the run, never reused, positive.
  int InstanceId() const { return instanceId_; }

  /// Display name; components report their scene object's name.
  std::string name;

  /// The registered type name (field tables) or a readable C++ type name.
  virtual std::string TypeName() const;
  /// The name shown in logs and errors: a component shows its scene object's name.
  virtual const std::string& DisplayName() const { return name; }

  /// True once Destroy has been asked for (the object still answers until it goes).
  bool IsMarkedForDestruction() const { return markedForDestruction_; }

  detail::ObjectLink* Link() const { return link_; }

 protected:
  /// Called by the owner just before the object is deleted: Refs see it gone from now on.
  void SeverLinks();

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class Component;
  friend void Destroy(Object* object);
  friend void DestroyNow(Object* object);

  detail::ObjectLink* link_;
  int instanceId_;
  bool markedForDestruction_ = false;
};

/// A non-owning handle to an Object. `if (ref)` is false when empty or when the target has been
/// destroyed; IsSet() stays true for a destroyed target. Using a destroyed target throws
/// DestroyedObjectError, using an empty one EmptyRefError.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object) : link_(object ? static_cast<const Object*>(object)->Link() : nullptr) {  // NOLINT
    detail::Retain(link_);
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : link_(other.RawLink()) {  // NOLINT(google-explicit-constructor)
    detail::Retain(link_);
  }
  Ref(const Ref& other) : link_(other.link_) { detail::Retain(link_); }
  Ref(Ref&& other) noexcept : link_(other.link_) { other.link_ = nullptr; }
  Ref& operator=(const Ref& other) {
    if (link_ != other.link_) {
      detail::Retain(other.link_);
      detail::Release(link_);
      link_ = other.link_;
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      detail::Release(link_);
      link_ = other.link_;
      other.link_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* object) { return *this = Ref(object); }
  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~Ref() { detail::Release(link_); }

  /// Set and not destroyed.
  explicit operator bool() const { return link_ && link_->target; }
  /// Set, whether or not the target still lives.
  bool IsSet() const { return link_ != nullptr; }
  /// Set and destroyed.
  bool IsDestroyed() const { return link_ && !link_->target; }

  /// The target, or null when empty or destroyed. Never throws.
  T* TryGet() const { return link_ && link_->target ? Cast(link_->target) : nullptr; }
  /// The target; throws when empty or destroyed.
  T* Get() const {
    if (!link_) throw EmptyRefError();
    if (!link_->target) throw DestroyedObjectError(link_->deadName);
    return Cast(link_->target);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  void Reset() {
    detail::Release(link_);
    link_ = nullptr;
  }

  /// The same target seen as U, or an empty Ref when it is not a U (or is destroyed).
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(TryGet()));
  }

  /// Same live target, or neither has one: a destroyed target compares equal to null, to an
  /// empty Ref and to any other Ref whose target is gone.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Live(link_) ? link_ == other.RawLink() : !Live(other.RawLink());
  }
  bool operator==(const T* object) const {
    return object ? Live(link_) && link_ == static_cast<const Object*>(object)->Link()
                  : !Live(link_);
  }
  bool operator==(std::nullptr_t) const { return !Live(link_); }

  detail::ObjectLink* RawLink() const { return link_; }

 private:
  static bool Live(const detail::ObjectLink* link) { return link && link->target; }
  static T* Cast(Object* object) {
    if constexpr (std::is_same_v<T, Object>) {
      return object;
    } else {
      return static_cast<T*>(object);
    }
  }

  detail::ObjectLink* link_ = nullptr;
};

/// Marks `object` for destruction. On a live scene it goes at the end of the frame that is
/// running, or of the next frame when called between frames; only in a dormant scene (no
/// runtime) does it go at once. Destroying twice is harmless.
void Destroy(Object* object);
/// Destroys `object` at once (editing outside play, tests, pools' clearing).
void DestroyNow(Object* object);

}  // namespace engine
