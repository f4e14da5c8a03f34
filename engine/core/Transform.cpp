#include "engine/core/Transform.h"

#include <bit>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::uint64_t changeCounter = 0;
}

std::uint64_t Transform::LatestChangeStamp() {
  return changeCounter;
}

TransformWatcher::~TransformWatcher() {
  if (watched_) watched_->RemoveWatcher(*this);
}

Transform::~Transform() {
  // Components go in order, this one first: the watchers of its object outlive it briefly.
  for (TransformWatcher* w = watchers_; w;) {
    TransformWatcher* next = w->next_;
    w->watched_ = nullptr;
    w->next_ = nullptr;
    w = next;
  }
}

void Transform::AddWatcher(TransformWatcher& watcher) {
  if (watcher.watched_ == this) return;
  if (watcher.watched_) watcher.watched_->RemoveWatcher(watcher);
  watcher.watched_ = this;
  watcher.next_ = watchers_;
  watchers_ = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
  if (watcher.watched_ != this) return;
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->next_) {
    if (*link != &watcher) continue;
    *link = watcher.next_;
    break;
  }
  watcher.watched_ = nullptr;
  watcher.next_ = nullptr;
}

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  Invalidate();
}

void Transform::SetLocalRotation(Quat rotation) {
  localRotation_ = SafeNormalize(rotation);
  Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  Invalidate();
}

void Transform::SetLocalPositionAndRotation(Vec3 position, Quat rotation) {
  localPosition_ = position;
  localRotation_ = SafeNormalize(rotation);
  Invalidate();
}

Transform* Transform::Parent() const {
  return parent_;
}

int Transform::ChildCount() const {
  return Owner().ChildCount();
}
Transform* Transform::Child(int index) const {
  return &Owner().Child(index)->GetTransform();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  Owner().SetParent(parent ? &parent->Owner() : nullptr, keepWorld);
}

void Transform::Invalidate() {
  // A clean transform has clean ancestors, so a dirty one has dirty descendants: stop there.
  // A transform left dirty was stamped when it became dirty, after whatever last read it clean.
  // Watchers hear of the first change after the placement was read: the ones after it, before
  // it is read again, add nothing for them to catch up with.
  if (!dirty_) {
    for (TransformWatcher* w = watchers_; w; w = w->next_) w->TransformMoved();
    if (parent_) parent_->ChildDirtied(siblingIndex_);
  }
  dirty_ = true;
  changeStamp_ = ++changeCounter;
  std::uint64_t clean = cleanMask_;
  if (clean == 0 && cleanBeyond_ == 0) return;
  // In sibling order, as a walk over every child would find them. The clean ones are asked
  // for at once first: loads that do not wait on each other.
  Transform* const* children = children_.data();
  for (std::uint64_t ahead = clean; ahead; ahead &= ahead - 1)
    __builtin_prefetch(&children[std::countr_zero(ahead)]->dirty_, 1);
  while (clean) {
    Transform* child = children[std::countr_zero(clean)];
    clean &= clean - 1;
    if (!child->dirty_) child->Invalidate();
  }
  if (cleanBeyond_ > 0)
    for (std::size_t i = 64; i < children_.size(); ++i)
      if (!children_[i]->dirty_) children_[i]->Invalidate();
}

void Transform::RelinkChildren() {
  children_.clear();
  cleanMask_ = 0;
  cleanBeyond_ = 0;
  for (const auto& child : Owner().children_) {
    Transform& transform = *child->transform_;
    transform.siblingIndex_ = static_cast<int>(children_.size());
    children_.push_back(&transform);
    if (!transform.dirty_) ChildCleaned(transform.siblingIndex_);
  }
}

void Transform::Recompute() const {
  // Translation · rotation · scale, written out: the rotation's columns scaled, then the
  // position. The world rotation needs no normalising: it is rebuilt from unit local rotations
  // every time, so rounding never builds up.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Mat4 local(Vec4(r[0] * localScale_.x, 0.0f), Vec4(r[1] * localScale_.y, 0.0f),
                   Vec4(r[2] * localScale_.z, 0.0f), Vec4(localPosition_, 1.0f));
  if (const Transform* parent = parent_) {
    world_ = parent->LocalToWorld() * local;
    worldRotation_ = parent->worldRotation_ * localRotation_;
    worldScale_ = parent->worldScale_ * localScale_;
    parent->ChildCleaned(siblingIndex_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) Recompute();
  return world_;
}

Vec3 Transform::Position() const {
  return Vec3(LocalToWorld()[3]);
}

Quat Transform::Rotation() const {
  if (dirty_) Recompute();
  return worldRotation_;
}

void Transform::SetPosition(Vec3 position) {
  if (const Transform* parent = Parent()) {
    SetLocalPosition(parent->InverseTransformPoint(position));
  } else {
    SetLocalPosition(position);
  }
}

void Transform::SetRotation(Quat rotation) {
  rotation = SafeNormalize(rotation);
  if (const Transform* parent = Parent()) {
    SetLocalRotation(glm::inverse(parent->Rotation()) * rotation);
  } else {
    SetLocalRotation(rotation);
  }
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
  // Kept with the world matrix: the physics sync reads it for every moved body each step, and
  // walking up the hierarchy for it showed in profiles.
  if (dirty_) Recompute();
  return worldScale_;
}

Vec3 Transform::Forward() const {
  return Rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::Right() const {
  return Rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::Up() const {
  return Rotation() * Vec3(0, 1, 0);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 dir = target - Position();
  const float len = glm::length(dir);
  if (!(len > 1e-6f)) return;
  const Vec3 forward = dir / len;
  Vec3 right = glm::cross(worldUp, forward);
  if (glm::length(right) < 1e-6f) {
    // Looking along the up axis: any right vector perpendicular to forward will do.
    right = glm::cross(Vec3(0, 0, 1), forward);
    if (glm::length(right) < 1e-6f) right = Vec3(1, 0, 0);
  }
  right = glm::normalize(right);
  const Vec3 up = glm::cross(forward, right);
  glm::mat3 basis;
  basis[0] = right;
  basis[1] = up;
  basis[2] = forward;
  SetRotation(glm::quat_cast(basis));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undone level by level rather than through the inverse world matrix, so that a parent
  // scaled to nothing (a pop-in's first frame) leaves finite points below it.
  const Transform* parent = Parent();
  const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return (glm::inverse(localRotation_) * (inParent - localPosition_)) * SafeReciprocal(localScale_);
}

Mat4 Transform::WorldToLocal() const {
  const Mat4 fromParent = glm::scale(Mat4(1.0f), SafeReciprocal(localScale_)) *
                          glm::mat4_cast(glm::inverse(localRotation_)) *
                          glm::translate(Mat4(1.0f), -localPosition_);
  const Transform* parent = Parent();
  return parent ? fromParent * parent->WorldToLocal() : fromParent;
}

Vec3 Transform::TransformDirection(Vec3 local) const {
  return Rotation() * local;
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
  return glm::inverse(Rotation()) * world;
}

}  // namespace engine
