/*
 * Keeps the object tree and its mirror among the transforms in step. Ownership runs downward
 * through unique_ptr lists, a root's in its scene and a child's in its parent, while parent and
 * transform links are raw pointers. Moving an object detaches it from one list and adopts it into
 * another, then refreshes its cached placement and active state. Activity changes end in
 * HierarchyActivityChanged, which calls Lifecycle when the scene is live.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// The Transform is put in directly rather than through Attach, so it gets no Attached call and
// takes index 0 before another component can.
SceneObject::SceneObject(Scene& scene, std::string objectName, bool active)
    : scene_(&scene), activeSelf_(active) {
  name = std::move(objectName);
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
  SeverLinks();
  // Children go before components, so a child never outlives the transform it hangs from.
  transform_->children_.clear();
  // With the raw child pointers gone, the clean marks must go too, or an Invalidate would index
  // the emptied list.
  transform_->cleanMask_ = 0;
  transform_->cleanBeyond_ = 0;
  children_.clear();
  components_.clear();
}

SceneObject* SceneObject::Create(std::string objectName, SceneObject* parent, bool active) {
  if (parent) {
    auto object = std::unique_ptr<SceneObject>(
        new SceneObject(*parent->scene_, std::move(objectName), active));
    SceneObject* raw = object.get();
    // Worked out here because AdoptChild leaves the flags alone: an active object made under an
    // inactive parent starts inactive in the hierarchy.
    raw->activeInHierarchy_ = parent->activeInHierarchy_ && active;
    // Made by a callback of a parent being destroyed: it goes with the parent, never starting.
    raw->dying_ = parent->dying_;
    parent->AdoptChild(std::move(object));
    return raw;
  }
  return CreateIn(Runtime::Require().GetScene(), std::move(objectName), active);
}

SceneObject* SceneObject::CreateIn(Scene& scene, std::string objectName, bool active) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(scene, std::move(objectName), active));
  SceneObject* raw = object.get();
  raw->activeInHierarchy_ = active;
  scene.roots_.push_back(std::move(object));
  return raw;
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning(
        "Layer " + std::to_string(layer) + " is out of 0-31; kept " + std::to_string(layer_), this);
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  HierarchyActivityChanged(was);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (const auto& child : children_)
    if (child->name == childName) return child.get();
  return nullptr;
}

bool SceneObject::IsBelow(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = SiblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  auto self = std::move(list[from]);
  // `to` is the final position, counted after the removal: moving A to 2 in A B C D leaves B C D,
  // then B C A D.
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
  if (parent_) parent_->LinkChildTransforms();
}

// The object must be in its list. The caller becomes its sole owner, so dropping the result
// destroys it. activeInHierarchy_ still describes the old place.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  // Runs while parent_ still names the old parent, whose transform would otherwise keep a pointer
  // to this one.
  if (parent_) parent_->LinkChildTransforms();
  parent_ = nullptr;
  GetTransform().parent_ = nullptr;
  GetTransform().siblingIndex_ = -1;
  return self;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  Transform& own = GetTransform();
  Transform& added = child->GetTransform();
  added.parent_ = &own;
  // A new child goes last, so its siblings' indices stand and no full relink is needed.
  added.siblingIndex_ = static_cast<int>(own.children_.size());
  own.children_.push_back(&added);
  if (!added.dirty_) own.ChildCleaned(added.siblingIndex_);
  children_.push_back(std::move(child));
}

void SceneObject::LinkChildTransforms() {
  GetTransform().RelinkChildren();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  // The destruction of a subtree walks it as it was; moving in or out of it would leave
  // components half torn down.
  if (dying_) {
    Log::Error("Cannot move '" + name + "' while it is being destroyed", this);
    return;
  }
  if (parent && parent->dying_) {
    Log::Error("Cannot move '" + name + "' below '" + parent->name + "', which is being destroyed",
               this);
    return;
  }
  if (parent == parent_) {
    // Same parent: only the order changes, as a newly parented child goes last.
    SetSiblingIndex(parent_ ? parent_->ChildCount() - 1 : scene_->RootCount() - 1);
    return;
  }
  // IsBelow counts the object itself, so this refuses itself as parent as well as a descendant;
  // either would make an ownership cycle.
  if (parent && parent->IsBelow(this)) {
    Log::Error("Cannot parent '" + name + "' below itself", this);
    return;
  }
  if (parent && parent->scene_ != scene_) {
    Log::Error("Cannot parent '" + name + "' into another scene", this);
    return;
  }
  Transform& transform = GetTransform();
  // Read before detaching, while the old parent chain still defines the world placement.
  const Vec3 worldPosition = transform.Position();
  const Quat worldRotation = transform.Rotation();
  const Vec3 worldScale = transform.LossyScale();

  const bool was = activeInHierarchy_;
  std::unique_ptr<SceneObject> self = DetachFromParent();
  if (parent)
    parent->AdoptChild(std::move(self));
  else
    scene_->roots_.push_back(std::move(self));

  if (keepWorld) {
    // Divided per axis: a world scale of 2 under a parent scaled by 4 gives a local scale of 0.5.
    transform.localScale_ =
        parent ? worldScale * SafeReciprocal(parent->GetTransform().LossyScale()) : worldScale;
    // The cached world values still come from the old parent, so they are marked stale even if the
    // local values end up unchanged.
    transform.Invalidate();
    transform.SetPosition(worldPosition);
    transform.SetRotation(worldRotation);
  } else {
    transform.Invalidate();
  }

  HierarchyActivityChanged(was);
}

void SceneObject::HierarchyActivityChanged(bool wasActiveInHierarchy) {
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  // Switching on an object below an inactive parent stops here: it was inactive in the hierarchy
  // and still is.
  if (wasActiveInHierarchy == (parentActive && activeSelf_)) return;
  // Flags are settled before the lifecycle calls, so callbacks see the new state. A dormant scene
  // gets the flags alone.
  Lifecycle::SetHierarchyFlagsOf(*this, parentActive);
  if (!scene_->IsLive()) return;
  if (activeInHierarchy_)
    Lifecycle::Activated(*this);
  else
    Lifecycle::Deactivated(*this);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, std::uint32_t calls) {
  Component* raw = component.get();
  raw->owner_ = this;
  raw->calls_ = calls;
  components_.push_back(std::move(component));
  if (activeInHierarchy_ && scene_->IsLive()) Lifecycle::Attached(*raw);
  return raw;
}

}  // namespace engine
