#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/BoundEvent.h"
#include "engine/assets/FieldContext.h"
#include "engine/assets/Json.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

// How each kind of field goes to and from JSON and how Clone copies it. The C++ type of a
// field picks its codec; a class type that is none of the known kinds is a nested record,
// described by its field table.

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

// Non-template parts, in FieldCodec.cpp. Each Read* reports its own problems and returns
// whether the value was usable.
bool ReadBool(const Json& in, bool& out, ReadContext& ctx);
bool ReadInteger(const Json& in, std::int64_t min, std::int64_t max, std::int64_t& out,
                 ReadContext& ctx);
bool ReadNumber(const Json& in, double& out, ReadContext& ctx);
bool ReadString(const Json& in, std::string& out, ReadContext& ctx);
bool ReadFloats(const Json& in, float* out, int count, ReadContext& ctx);
Json FloatsJson(const float* values, int count);
void ReadCurve(const Json& in, Curve& out, ReadContext& ctx);
Json CurveJson(const Curve& curve);
void ReadRef(const Json& in, const RefSlot& slot, ReadContext& ctx);
bool ExpectArray(const Json& in, ReadContext& ctx);
void ReadBindings(const Json& in, BoundEventBase& event, ReadContext& ctx);
Json BindingsJson(const BoundEventBase& event, WriteContext& ctx);
void CopyBindings(const BoundEventBase& from, BoundEventBase& to, const CloneContext& ctx);

void WriteRecord(const TypeInfo& type, const void* record, Json& out, WriteContext& ctx);
/// Reads the members of `in` into `record`; members named in `skip` belong to the caller.
void ReadRecord(const TypeInfo& type, const Json& in, void* record, ReadContext& ctx,
                std::span<const std::string_view> skip = {});
void CopyRecord(const TypeInfo& type, const void* from, void* to, const CloneContext& ctx);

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

}  // namespace detail

template <class M>
void WriteValue(const M& value, Json& out, WriteContext& ctx);
template <class M>
void ReadValue(const Json& in, M& value, ReadContext& ctx);
template <class M>
void CopyValue(const M& from, M& to, const CloneContext& ctx);

template <class M>
void WriteValue(const M& value, Json& out, WriteContext& ctx) {
  constexpr FieldKind kind = detail::KindOf<M>();
  if constexpr (kind == FieldKind::Bool) {
    out = value;
  } else if constexpr (kind == FieldKind::Enum) {
    out = static_cast<std::int64_t>(static_cast<std::underlying_type_t<M>>(value));
  } else if constexpr (kind == FieldKind::Int || kind == FieldKind::Int64) {
    static_assert(sizeof(M) < 8 || std::is_signed_v<M>, "unsigned 64-bit fields are not supported");
    out = static_cast<std::int64_t>(value);
  } else if constexpr (kind == FieldKind::Float) {
    out = JsonFromFloat(value);
  } else if constexpr (kind == FieldKind::Double) {
    out = value;
  } else if constexpr (kind == FieldKind::String) {
    out = value;
  } else if constexpr (kind == FieldKind::Vec2 || kind == FieldKind::Vec3 ||
                       kind == FieldKind::Vec4) {
    out = detail::FloatsJson(&value[0], detail::IsGlmVec<M>::size);
  } else if constexpr (kind == FieldKind::Quat) {
    const float xyzw[4] = {value.x, value.y, value.z, value.w};
    out = detail::FloatsJson(xyzw, 4);
  } else if constexpr (kind == FieldKind::Curve) {
    out = detail::CurveJson(value);
  } else if constexpr (kind == FieldKind::Ref) {
    out = ctx.RefJson(value.TryGet());
  } else if constexpr (kind == FieldKind::List) {
    out = Json::array();
    out.get_ref<Json::array_t&>().reserve(std::size(value));
    for (const auto& element : value) {
      Json item;
      WriteValue(static_cast<const typename M::value_type&>(element), item, ctx);
      out.push_back(std::move(item));
    }
  } else if constexpr (kind == FieldKind::Event) {
    out = detail::BindingsJson(value, ctx);
  } else {
    detail::WriteRecord(detail::RecordInfo<M>(), &value, out, ctx);
  }
}

template <class M>
void ReadValue(const Json& in, M& value, ReadContext& ctx) {
  constexpr FieldKind kind = detail::KindOf<M>();
  if constexpr (kind == FieldKind::Bool) {
    detail::ReadBool(in, value, ctx);
  } else if constexpr (kind == FieldKind::Enum || kind == FieldKind::Int ||
                       kind == FieldKind::Int64) {
    using I = typename detail::IntegerOf<M>::type;
    static_assert(sizeof(I) < 8 || std::is_signed_v<I>, "unsigned 64-bit fields are not supported");
    std::int64_t v = 0;
    if (detail::ReadInteger(in, static_cast<std::int64_t>(std::numeric_limits<I>::min()),
                            static_cast<std::int64_t>(std::numeric_limits<I>::max()), v, ctx))
      value = static_cast<M>(static_cast<I>(v));
  } else if constexpr (kind == FieldKind::Float || kind == FieldKind::Double) {
    double v = 0.0;
    if (detail::ReadNumber(in, v, ctx)) value = static_cast<M>(v);
  } else if constexpr (kind == FieldKind::String) {
    detail::ReadString(in, value, ctx);
  } else if constexpr (kind == FieldKind::Vec2 || kind == FieldKind::Vec3 ||
                       kind == FieldKind::Vec4) {
    float v[4] = {};
    if (detail::ReadFloats(in, v, detail::IsGlmVec<M>::size, ctx))
      for (int i = 0; i < detail::IsGlmVec<M>::size; ++i) value[i] = v[i];
  } else if constexpr (kind == FieldKind::Quat) {
    float v[4] = {};
    if (detail::ReadFloats(in, v, 4, ctx)) value = Quat(v[3], v[0], v[1], v[2]);
  } else if constexpr (kind == FieldKind::Curve) {
    detail::ReadCurve(in, value, ctx);
  } else if constexpr (kind == FieldKind::Ref) {
    using T = std::remove_pointer_t<decltype(value.TryGet())>;
    detail::ReadRef(in,
                    RefSlot{&value, &detail::AssignRef<T>, &detail::TypeDisplayNameOf<T>,
                            std::is_base_of_v<Component, T>},
                    ctx);
  } else if constexpr (kind == FieldKind::List) {
    using E = typename M::value_type;
    if (!detail::ExpectArray(in, ctx)) return;
    value.clear();
    value.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      auto scope = ctx.Enter(i);
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        if (detail::ReadBool(in[i], b, ctx)) value[i] = b;
      } else {
        ReadValue(in[i], value[i], ctx);
      }
    }
  } else if constexpr (kind == FieldKind::Event) {
    detail::ReadBindings(in, value, ctx);
  } else {
    detail::ReadRecord(detail::RecordInfo<M>(), in, &value, ctx);
  }
}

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

// The record look-ups the codecs use live with the builder and the registry; any header of the
// field tables brings them all.
#include "engine/assets/TypeBuilder.h"
