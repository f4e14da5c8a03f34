#pragma once

#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;

/// What one binding of an animator writes to.
struct AnimatorTarget {
  /// The scene object (transform, active flag), the SkinnedMesh (shape) or the component
  /// (field); empty when the path or component is missing.
  Ref<Object> object;
  /// The scene object's transform, for placement bindings: writing a pose then reads no scene
  /// object (it lives as long as the object does).
  Transform* transform = nullptr;
  /// A field's member; for FIELD bindings.
  void* address = nullptr;
  FieldKind kind = FieldKind::Float;
};

/// The method one clip event calls.
struct AnimatorEventTarget {
  Ref<Component> component;
  const MethodInfo* method = nullptr;
  void* self = nullptr;  ///< the component as the method's type
  MethodArg argument;
};

/// Finds what an animator's bindings and events name below its object. Shared by the
/// animator (at bind) and by validation (on templates and scenes).
class AnimatorPaths {
 public:
  /// The object at `path` ("Body/Arm": child names from `root`; "" is `root`), or null.
  static SceneObject* Find(SceneObject& root, std::string_view path);
  /// The target of `binding` below `root`, storing its present value in `rest` (the
  /// controller's track array). On failure the target is empty and `why` says what is missing.
  static AnimatorTarget Resolve(SceneObject& root, const AnimatorBinding& binding, float* rest,
                                std::string& why);
  /// The method `event` of `clip` calls on a component of `owner`; `why` on failure.
  static AnimatorEventTarget ResolveEvent(SceneObject& owner, const AnimationClip& clip,
                                          const ClipEvent& event, std::string& why);
};

}  // namespace engine
