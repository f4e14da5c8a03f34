#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/BoundEvent.h"
#include "engine/assets/FieldContext.h"
#include "engine/assets/JsonFwd.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

// The kinds of field a C++ type makes and how a value of each is reached through a pointer.
// Reading and writing JSON happen once, in FieldCodec.cpp, over these descriptions, so that a
// field table compiles without the JSON library; Clone's copy is a template here.

namespace engine {

template <class T>
class TypeBuilder;

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, float, Q>> : std::true_type {
  static constexpr int size = static_cast<int>(L);
};

/// A class template that describes its own fields with a static DescribeFields(TypeBuilder&).
template <class T>
concept DescribesItself = requires(TypeBuilder<T>& t) {
  T::DescribeFields(t);
};

/// The field table of a record type T (registered by name or describing itself).
template <class T>
const TypeInfo& RecordInfo();

/// The registered (or readable, unqualified) name of a type.
std::string TypeDisplayName(std::type_index type);
/// "a Player", "an AI": a type name with its article, for messages.
std::string WithArticle(const std::string& typeName);
template <class T>
std::string TypeDisplayNameOf() {
  return TypeDisplayName(std::type_index(typeid(T)));
}

template <class M, bool = std::is_enum_v<M>>
struct IntegerOf {
  using type = M;
};
template <class M>
struct IntegerOf<M, true> {
  using type = std::underlying_type_t<M>;
};

template <class M>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<M, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_enum_v<M>)
    return FieldKind::Enum;
  else if constexpr (std::is_integral_v<M>)
    return sizeof(M) > 4 ? FieldKind::Int64 : FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<M, double>)
    return FieldKind::Double;
  else if constexpr (std::is_same_v<M, std::string>)
    return FieldKind::String;
  else if constexpr (IsGlmVec<M>::value)
    return IsGlmVec<M>::size == 2   ? FieldKind::Vec2
           : IsGlmVec<M>::size == 3 ? FieldKind::Vec3
                                    : FieldKind::Vec4;
  else if constexpr (std::is_same_v<M, Quat>)
    return FieldKind::Quat;
  else if constexpr (std::is_same_v<M, Curve>)
    return FieldKind::Curve;
  else if constexpr (IsRef<M>::value)
    return FieldKind::Ref;
  else if constexpr (IsVector<M>::value)
    return FieldKind::List;
  else if constexpr (std::is_base_of_v<BoundEventBase, M>)
    return FieldKind::Event;
  else
    return FieldKind::Record;
}

/// Whether a value of type M may hold a reference (records are not known until run time).
template <class M>
constexpr bool MayHoldRefs() {
  constexpr FieldKind kind = KindOf<M>();
  if constexpr (kind == FieldKind::List)
    return MayHoldRefs<typename M::value_type>();
  else
    return kind == FieldKind::Ref || kind == FieldKind::Record || kind == FieldKind::Event;
}

template <class T>
bool AssignRef(void* ref, Object* target) {
  auto& r = *static_cast<Ref<T>*>(ref);
  if (!target) {
    r.Reset();
    return true;
  }
  if (T* t = dynamic_cast<T*>(target)) {
    r = t;
    return true;
  }
  // A component reference may name the scene object that holds the component.
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) {
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
      if (T* t = object->Get<T>()) {
        r = t;
        return true;
      }
    }
  }
  return false;
}

template <class T>
Object* RefTarget(const Ref<T>& ref) {
  detail::ObjectLink* link = ref.RawLink();
  return link ? link->target : nullptr;
}

/// How the codec reaches a value of one C++ type through a pointer: what its kind needs.
struct ValueOps {
  FieldKind kind = FieldKind::Record;
  // Int, Int64 and Enum: the value as a 64-bit integer, and the range of its type.
  std::int64_t (*getInteger)(const void*) = nullptr;
  void (*setInteger)(void*, std::int64_t) = nullptr;
  std::int64_t minInteger = 0;
  std::int64_t maxInteger = 0;
  // Float and Double.
  double (*getNumber)(const void*) = nullptr;
  void (*setNumber)(void*, double) = nullptr;
  // Vec2, Vec3, Vec4 and Quat (x, y, z, w): `floats` numbers.
  int floats = 0;
  void (*getFloats)(const void*, float*) = nullptr;
  void (*setFloats)(void*, const float*) = nullptr;
  // Ref.
  const Object* (*refTarget)(const void*) = nullptr;
  bool (*assignRef)(void*, Object*) = nullptr;
  std::string (*refTypeName)() = nullptr;
  bool refIsComponent = false;
  // List: the elements' description, and the vector's size, reset (emptied, then `n`
  // default elements) and elements; a vector of bool has no element addresses.
  const ValueOps* element = nullptr;
  std::size_t (*listSize)(const void*) = nullptr;
  void (*listReset)(void*, std::size_t) = nullptr;
  void* (*listAt)(void*, std::size_t) = nullptr;
  const void* (*listAtConst)(const void*, std::size_t) = nullptr;
  bool (*boolAt)(const void*, std::size_t) = nullptr;
  void (*setBoolAt)(void*, std::size_t, bool) = nullptr;
  // Event.
  BoundEventBase* (*event)(void*) = nullptr;
  const BoundEventBase* (*eventConst)(const void*) = nullptr;
  // Record.
  const TypeInfo& (*record)() = nullptr;
};

template <class M>
constexpr ValueOps MakeValueOps();

/// The description of M, one per type.
template <class M>
inline constexpr ValueOps kValueOps = MakeValueOps<M>();

template <class M>
constexpr ValueOps MakeValueOps() {
  ValueOps ops;
  ops.kind = KindOf<M>();
  constexpr FieldKind kind = KindOf<M>();
  if constexpr (kind == FieldKind::Enum || kind == FieldKind::Int || kind == FieldKind::Int64) {
    using I = typename IntegerOf<M>::type;
    static_assert(sizeof(I) < 8 || std::is_signed_v<I>, "unsigned 64-bit fields are not supported");
    ops.getInteger = [](const void* p) {
      return static_cast<std::int64_t>(static_cast<I>(*static_cast<const M*>(p)));
    };
    ops.setInteger = [](void* p, std::int64_t v) {
      *static_cast<M*>(p) = static_cast<M>(static_cast<I>(v));
    };
    ops.minInteger = static_cast<std::int64_t>(std::numeric_limits<I>::min());
    ops.maxInteger = static_cast<std::int64_t>(std::numeric_limits<I>::max());
  } else if constexpr (kind == FieldKind::Float || kind == FieldKind::Double) {
    ops.getNumber = [](const void* p) { return static_cast<double>(*static_cast<const M*>(p)); };
    ops.setNumber = [](void* p, double v) { *static_cast<M*>(p) = static_cast<M>(v); };
  } else if constexpr (kind == FieldKind::Vec2 || kind == FieldKind::Vec3 ||
                       kind == FieldKind::Vec4) {
    ops.floats = IsGlmVec<M>::size;
    ops.getFloats = [](const void* p, float* out) {
      const M& v = *static_cast<const M*>(p);
      for (int i = 0; i < IsGlmVec<M>::size; ++i) out[i] = v[i];
    };
    ops.setFloats = [](void* p, const float* in) {
      M& v = *static_cast<M*>(p);
      for (int i = 0; i < IsGlmVec<M>::size; ++i) v[i] = in[i];
    };
  } else if constexpr (kind == FieldKind::Quat) {
    ops.floats = 4;
    ops.getFloats = [](const void* p, float* out) {
      const Quat& q = *static_cast<const Quat*>(p);
      out[0] = q.x;
      out[1] = q.y;
      out[2] = q.z;
      out[3] = q.w;
    };
    ops.setFloats = [](void* p, const float* in) {
      *static_cast<Quat*>(p) = Quat(in[3], in[0], in[1], in[2]);
    };
  } else if constexpr (kind == FieldKind::Ref) {
    using T = std::remove_pointer_t<decltype(std::declval<const M&>().TryGet())>;
    ops.refTarget = [](const void* p) -> const Object* {
      return static_cast<const M*>(p)->TryGet();
    };
    ops.assignRef = &AssignRef<T>;
    ops.refTypeName = &TypeDisplayNameOf<T>;
    ops.refIsComponent = std::is_base_of_v<Component, T>;
  } else if constexpr (kind == FieldKind::List) {
    using E = typename M::value_type;
    ops.element = &kValueOps<E>;
    ops.listSize = [](const void* p) { return static_cast<const M*>(p)->size(); };
    ops.listReset = [](void* p, std::size_t n) {
      M& v = *static_cast<M*>(p);
      v.clear();
      v.resize(n);
    };
    if constexpr (std::is_same_v<E, bool>) {
      ops.boolAt = [](const void* p, std::size_t i) -> bool {
        return (*static_cast<const M*>(p))[i];
      };
      ops.setBoolAt = [](void* p, std::size_t i, bool b) { (*static_cast<M*>(p))[i] = b; };
    } else {
      ops.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
      ops.listAtConst = [](const void* p, std::size_t i) -> const void* {
        return &(*static_cast<const M*>(p))[i];
      };
    }
  } else if constexpr (kind == FieldKind::Event) {
    ops.event = [](void* p) -> BoundEventBase* { return static_cast<M*>(p); };
    ops.eventConst = [](const void* p) -> const BoundEventBase* {
      return static_cast<const M*>(p);
    };
  } else if constexpr (kind == FieldKind::Record) {
    ops.record = &RecordInfo<M>;
  }
  return ops;
}

/// Writes the value at `value`, described by `ops`, to `out` (FieldCodec.cpp).
void WriteDescribed(const ValueOps& ops, const void* value, Json& out, WriteContext& ctx);
/// Reads `in` into the value at `value`, described by `ops`, reporting its problems.
void ReadDescribed(const ValueOps& ops, const Json& in, void* value, ReadContext& ctx);

void CopyBindings(const BoundEventBase& from, BoundEventBase& to, const CloneContext& ctx);
void CopyRecord(const TypeInfo& type, const void* from, void* to, const CloneContext& ctx);

}  // namespace detail

template <class M>
void CopyValue(const M& from, M& to, const CloneContext& ctx) {
  constexpr FieldKind kind = detail::KindOf<M>();
  if constexpr (kind == FieldKind::Ref) {
    using T = std::remove_pointer_t<decltype(from.TryGet())>;
    if (Object* copy = ctx.Find(detail::RefTarget(from)))
      to = static_cast<T*>(copy);
    else
      to = from;
  } else if constexpr (kind == FieldKind::List) {
    using E = typename M::value_type;
    if constexpr (!detail::MayHoldRefs<E>() && std::is_copy_assignable_v<M>) {
      to = from;
    } else {
      to.clear();
      to.resize(from.size());
      for (std::size_t i = 0; i < from.size(); ++i) CopyValue(from[i], to[i], ctx);
    }
  } else if constexpr (kind == FieldKind::Event) {
    detail::CopyBindings(from, to, ctx);
  } else if constexpr (kind == FieldKind::Record) {
    detail::CopyRecord(detail::RecordInfo<M>(), &from, &to, ctx);
  } else {
    to = from;
  }
}

}  // namespace engine

// The record look-ups the descriptions use live with the builder and the registry; any header
// of the field tables brings them all.
#include "engine/assets/TypeBuilder.h"
