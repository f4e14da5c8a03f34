/*
 * Turns the names in compiled bindings and clip events into live objects, field addresses and
 * methods. Resolve walks a binding's path with Find, then picks the object, skin or component to
 * write to and records its present value as the rest pose. ResolveEvent searches the components of
 * the owner itself for a method and prepares its argument. Failures leave the target empty and put
 * a readable reason in the caller's string.
 */
#include "engine/anim/AnimatorPaths.h"

#include <fmt/format.h>

#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Maps 350 to -10 and leaves 180 as it is, so a rest angle lies close to keys authored around 0
// and blending does not take the long way round.
float Signed(float degrees) {
  // Euler angles read back lie in [0, 360); clips are authored around 0.
  return degrees > 180.0f ? degrees - 360.0f : degrees;
}

std::string Shown(std::string_view path) {
  return path.empty() ? std::string("its own object") : "'" + std::string(path) + "'";
}

}  // namespace

// Descends one child per segment and stops with null at the first missing one. "Body/Arm" looks up
// "Body" from 0 to 4, then "Arm" from 5 to 8. An empty path never enters the loop and gives the
// root.
SceneObject* AnimatorPaths::Find(SceneObject& root, std::string_view path) {
  SceneObject* at = &root;
  std::size_t start = 0;
  while (at && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    at = at->FindChild(path.substr(start, end - start));
    // After the last segment this is one past the path's size, which ends the loop.
    start = end + 1;
  }
  return at;
}

// Rest values are written only on success, so a failed binding leaves its tracks in `rest`
// untouched. The array must cover the binding's tracks: a position with firstTrack 3 fills entries
// 3 to 5.
AnimatorTarget AnimatorPaths::Resolve(SceneObject& root, const AnimatorBinding& b, float* rest,
                                      std::string& why) {
  AnimatorTarget target;
  SceneObject* object = Find(root, b.path);
  if (!object) {
    why = fmt::format("animated path '{}' is not below '{}'", b.path, root.name);
    return target;
  }
  float* r = rest + b.firstTrack;
  const Transform& t = object->GetTransform();
  switch (b.kind) {
    case BindingKind::POSITION:
    case BindingKind::EULER:
    case BindingKind::SCALE: {
      const Vec3 v = b.kind == BindingKind::POSITION ? t.LocalPosition()
                     : b.kind == BindingKind::SCALE  ? t.LocalScale()
                                                     : t.LocalEuler();
      for (int k = 0; k < 3; ++k) r[k] = b.kind == BindingKind::EULER ? Signed(v[k]) : v[k];
      target.object = object;
      return target;
    }
    case BindingKind::QUATERNION: {
      // Copied by member name, so the tracks run x, y, z, w whatever the quaternion's layout in
      // memory.
      const Quat q = t.LocalRotation();
      r[0] = q.x;
      r[1] = q.y;
      r[2] = q.z;
      r[3] = q.w;
      target.object = object;
      return target;
    }
    case BindingKind::ACTIVE:
      r[0] = object->ActiveSelf() ? 1.0f : 0.0f;
      target.object = object;
      return target;
    case BindingKind::SHAPE: {
      auto* skin = object->Get<SkinnedMesh>();
      if (!skin) {
        why = fmt::format("{} has no SkinnedMesh for blend shape {}", Shown(b.path), b.channel);
        return target;
      }
      // Shapes count from 0: a mesh with two shapes accepts channels 0 and 1, and 2 is reported.
      if (b.channel >= skin->ShapeCount()) {
        why = fmt::format("the mesh of {} has no blend shape {}", Shown(b.path), b.channel);
        return target;
      }
      r[0] = skin->ShapeWeight(b.channel);
      target.object = skin;
      return target;
    }
    case BindingKind::FIELD:
      break;
  }
  const TypeInfo* type = TypeRegistry::Instance().Find(b.type);
  // The field is looked up on the type the binding names before any component is examined; an
  // unknown type ends in the same message as an unknown field.
  const FieldInfo* field = type ? type->FindField(b.field) : nullptr;
  if (!field) {
    why = fmt::format("{} has no field '{}'", b.type, b.field);
    return target;
  }
  for (int i = 0; i < object->ComponentCount(); ++i) {
    Component* c = object->ComponentAt(i);
    const TypeInfo* info = TypeRegistry::Instance().FindFor(*c);
    // A component of a derived type also matches, and the first match in component order is taken.
    if (!info || !info->DerivesFrom(*type)) continue;
    target.object = c;
    // The field belongs to `type`, so its address must be computed from the component cast to that
    // type, not to its own derived type.
    target.address = field->Address(type->Cast(c));
    target.kind = field->Kind();
    // A bool becomes 0 or 1. Other kinds are read as consecutive floats indexed by channel, so
    // channel 2 is the third component of a vector field.
    r[0] = field->Kind() == FieldKind::Bool
               ? (*static_cast<const bool*>(target.address) ? 1.0f : 0.0f)
               : static_cast<const float*>(target.address)[b.channel];
    return target;
  }
  why = fmt::format("{} has no {} for '{}.{}'", Shown(b.path), b.type, b.type, b.field);
  return target;
}

// Takes the first component, in order, that fits the event's optional type and has the method;
// later components with the same method are not called.
AnimatorEventTarget AnimatorPaths::ResolveEvent(SceneObject& owner, const AnimationClip& clip,
                                                const ClipEvent& event, std::string& why) {
  AnimatorEventTarget target;
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    Component* c = owner.ComponentAt(i);
    const TypeInfo* info = TypeRegistry::Instance().FindFor(*c);
    if (!info) continue;
    if (!event.type.empty()) {
      const TypeInfo* wanted = TypeRegistry::Instance().Find(event.type);
      if (!wanted || !info->DerivesFrom(*wanted)) continue;
    }
    const MethodInfo* method = info->FindMethod(event.method);
    if (!method) continue;
    target.component = c;
    target.method = method;
    // The method was found through `info`, so the self pointer is cast through `info` too.
    target.self = info->Cast(c);
    switch (method->Param()) {
      case ParamKind::None:
        break;
      case ParamKind::Bool:
        target.argument = event.boolArgument;
        break;
      case ParamKind::Int:
        target.argument = event.intArgument;
        break;
      case ParamKind::Float:
        target.argument = event.floatArgument;
        break;
      case ParamKind::String:
        target.argument = event.stringArgument;
        break;
      case ParamKind::Component:
        // A clip has no component to pass on.
        why = fmt::format("clip '{}' calls '{}', which takes a component", clip.name, event.method);
        // A fresh target is returned because the component and method are already set in the other
        // one. The search ends here, without trying later components.
        return AnimatorEventTarget{};
    }
    return target;
  }
  const std::string method = event.type.empty() ? event.method : event.type + "." + event.method;
  why = fmt::format("clip '{}' calls '{}', which no component of '{}' has", clip.name, method,
                    owner.name);
  return target;
}

}  // namespace engine
