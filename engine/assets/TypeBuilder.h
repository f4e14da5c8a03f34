#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/assets/FieldKinds.h"
#include "engine/assets/TypeInfo.h"

namespace engine {

class Asset;
class TypeRegistry;

namespace detail {

template <class T, class M>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, M T::*member, FieldFlags flags)
      : FieldInfo(std::move(name), flags, KindOf<M>(), typeid(M)), member_(member) {}
  void Write(const void* object, Json& out, WriteContext& ctx) const override {
    WriteDescribed(kValueOps<M>, &(static_cast<const T*>(object)->*member_), out, ctx);
  }
  void Read(const Json& in, void* object, ReadContext& ctx) const override {
    ReadDescribed(kValueOps<M>, in, &(static_cast<T*>(object)->*member_), ctx);
  }
  void Copy(const void* from, void* to, const CloneContext& ctx) const override {
    CopyValue(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_, ctx);
  }
  void* Address(void* object) const override { return &(static_cast<T*>(object)->*member_); }

 private:
  M T::*member_;
};

// A base class's field seen through a pointer to the derived type.
template <class D, class B>
class InheritedField final : public FieldInfo {
 public:
  explicit InheritedField(const FieldInfo& inner)
      : FieldInfo(inner.Name(), inner.Flags(), inner.Kind(), inner.ValueType()), inner_(inner) {}
  void Write(const void* object, Json& out, WriteContext& ctx) const override {
    inner_.Write(Up(object), out, ctx);
  }
  void Read(const Json& in, void* object, ReadContext& ctx) const override {
    inner_.Read(in, Up(object), ctx);
  }
  void Copy(const void* from, void* to, const CloneContext& ctx) const override {
    inner_.Copy(Up(from), Up(to), ctx);
  }
  void* Address(void* object) const override { return inner_.Address(Up(object)); }

 private:
  static const B* Up(const void* p) { return static_cast<const B*>(static_cast<const D*>(p)); }
  static B* Up(void* p) { return static_cast<B*>(static_cast<D*>(p)); }
  const FieldInfo& inner_;
};

template <class P>
constexpr ParamKind MethodParamKindOf() {
  constexpr ParamKind kind = ParamKindOf<P>();
  static_assert(kind != ParamKind::None,
                "a bindable method takes no argument or a bool, int, float, string or "
                "component pointer");
  return kind;
}

template <class... P>
constexpr ParamKind MethodParamKind() {
  if constexpr (sizeof...(P) == 0)
    return ParamKind::None;
  else
    return MethodParamKindOf<P...>();
}

template <class P>
std::remove_cvref_t<P> ArgAs(const MethodArg& arg) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_pointer_v<D>) {
    // A component of another type than the method takes passes null.
    Component* const* c = std::get_if<Component*>(&arg);
    return c ? dynamic_cast<D>(*c) : nullptr;
  } else {
    if (const D* v = std::get_if<D>(&arg)) return *v;
    if constexpr (std::is_same_v<D, float>) {
      if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    }
    return D{};
  }
}

template <class T, class F, class... P>
class MemberMethod final : public MethodInfo {
 public:
  MemberMethod(std::string name, F method)
      : MethodInfo(std::move(name), MethodParamKind<P...>()), method_(method) {}
  void Invoke(void* object, const MethodArg& arg) const override {
    T* self = static_cast<T*>(object);
    if constexpr (sizeof...(P) == 0) {
      (void)arg;
      (self->*method_)();
    } else {
      (self->*method_)(ArgAs<P...>(arg));
    }
  }

 private:
  F method_;
};

template <class D, class B>
class InheritedMethod final : public MethodInfo {
 public:
  explicit InheritedMethod(const MethodInfo& inner)
      : MethodInfo(inner.Name(), inner.Param()), inner_(inner) {}
  void Invoke(void* object, const MethodArg& arg) const override {
    inner_.Invoke(static_cast<B*>(static_cast<D*>(object)), arg);
  }

 private:
  const MethodInfo& inner_;
};

/// The table of a base class B, or null when it has none.
template <class B>
const TypeInfo* BaseInfo();

template <class T>
void SetHooksOf(TypeInfo& info) {
  void (*before)(void*) = nullptr;
  void (*after)(void*) = nullptr;
  if constexpr (requires(T & t) { t.OnBeforeStore(); })
    before = [](void* p) { static_cast<T*>(p)->OnBeforeStore(); };
  if constexpr (requires(T & t) { t.OnAfterLoad(); })
    after = [](void* p) { static_cast<T*>(p)->OnAfterLoad(); };
  info.SetHooks(before, after);
}

}  // namespace detail

/// Builds the field table of T: `t.Field("name", &T::member, flags)` per field and
/// `t.Method("Name", &T::Method)` per bindable method, in declaration order. A class template
/// describing itself calls `t.Base<B>()` first when it has a described base.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Adds the fields and methods of base class B; must come before any own field.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    if (info_.FieldCountSoFar() > 0 || info_.Base()) {
      info_.AddBuildProblem("the base of " + info_.Name() + " must be given before its fields");
      return *this;
    }
    const TypeInfo* base = detail::BaseInfo<B>();
    if (!base) {
      if constexpr (!std::is_empty_v<B>) {
        if (!BaseAddsNoData<B>())
          info_.AddBuildProblem("base " + detail::TypeDisplayNameOf<B>() + " of " + info_.Name() +
                                " has no field table");
      }
      return *this;
    }
    info_.SetBase(base);
    for (const FieldInfo* field : base->Fields())
      info_.AddField(std::make_unique<detail::InheritedField<T, B>>(*field));
    for (const MethodInfo* method : base->Methods())
      info_.AddMethod(std::make_unique<detail::InheritedMethod<T, B>>(*method));
    return *this;
  }

  /// Adds a field; `member` may belong to T or to one of its bases.
  template <class M, class C>
  TypeBuilder& Field(std::string_view name, M C::*member, FieldFlags flags = FieldFlags::None) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    static_assert(!std::is_const_v<M>, "a field must be writable");
    M T::*own = member;
    info_.AddField(std::make_unique<detail::MemberField<T, M>>(std::string(name), own, flags));
    return *this;
  }

  /// Adds a method authored bindings may call: no parameter, or one bool, int, float or
  /// string. Its result, if any, is dropped.
  template <class R, class C, class... P>
  TypeBuilder& Method(std::string_view name, R (C::*method)(P...)) {
    static_assert(sizeof...(P) <= 1, "a bindable method takes no argument or one");
    AddMethod<R (C::*)(P...), P...>(name, method);
    return *this;
  }
  template <class R, class C, class... P>
  TypeBuilder& Method(std::string_view name, R (C::*method)(P...) const) {
    static_assert(sizeof...(P) <= 1, "a bindable method takes no argument or one");
    AddMethod<R (C::*)(P...) const, P...>(name, method);
    return *this;
  }

  /// The table being built.
  TypeInfo& Info() { return info_; }

 private:
  template <class F, class... P>
  void AddMethod(std::string_view name, F method) {
    info_.AddMethod(std::make_unique<detail::MemberMethod<T, F, P...>>(std::string(name), method));
  }
  template <class B>
  static constexpr bool BaseAddsNoData();

  TypeInfo& info_;
};

}  // namespace engine

// The record look-ups the codecs use live with the registry; any header of the field tables
// brings them all.
#include "engine/assets/TypeRegistry.h"
