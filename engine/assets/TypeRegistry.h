#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "engine/assets/FieldKinds.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Component.h"

namespace engine {

/// Every type registered with ENGINE_FIELDS, by unqualified class name and by C++ type.
/// Registration happens during static initialisation; look-ups afterwards. Main thread only.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  /// Type by registered name, or null.
  const TypeInfo* Find(std::string_view name) const;
  /// Type by C++ type, or null.
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  /// The type of `object`'s dynamic class, or null when it has no field table.
  const TypeInfo* FindFor(const Object& object) const {
    return Find(std::type_index(typeid(object)));
  }
  /// Every registered type, in registration order.
  const std::vector<const TypeInfo*>& All() const { return order_; }
  /// Registration faults (a name used twice, tables that failed to build), one line each.
  std::vector<std::string> Problems() const;

  /// Adds a type; a second type with the same name is refused and listed in Problems().
  void Register(std::unique_ptr<TypeInfo> info);

 private:
  TypeRegistry() = default;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  std::vector<std::unique_ptr<TypeInfo>> owned_;
  std::vector<const TypeInfo*> order_;
  std::vector<std::string> problems_;
};

namespace detail {

/// The unqualified form of a C++ name ("a::b::C<x::Y>" gives "C<x::Y>").
std::string UnqualifiedName(std::string_view qualified);
/// The demangled name of a C++ type.
std::string DemangledName(const std::type_info& type);
std::string DemangledName(const char* mangled);

template <class T>
TypeCategory CategoryOf() {
  if constexpr (std::is_base_of_v<Component, T>)
    return TypeCategory::Component;
  else if constexpr (std::is_base_of_v<Asset, T>)
    return TypeCategory::Asset;
  else
    return TypeCategory::Record;
}

// Factories, component calls, casts and hooks of T.
template <class T>
void SetUpInfo(TypeInfo& info) {
  std::unique_ptr<Component> (*component)() = nullptr;
  std::unique_ptr<Asset> (*asset)() = nullptr;
  std::uint32_t calls = 0;
  void* (*cast)(Object*) = nullptr;
  constexpr bool creatable = std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                             !std::is_same_v<T, Component> && !std::is_same_v<T, Asset>;
  if constexpr (std::is_base_of_v<Object, T>)
    cast = [](Object* o) -> void* { return static_cast<T*>(o); };
  if constexpr (std::is_base_of_v<Component, T>) {
    calls = CallsOf<T>();
    if constexpr (creatable) component = [] { return std::unique_ptr<Component>(new T()); };
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    if constexpr (creatable) asset = [] { return std::unique_ptr<Asset>(new T()); };
  }
  info.SetFactories(component, asset, calls, cast);
  SetHooksOf<T>(info);
}

template <class T>
void BuildDescribed(TypeInfo& info) {
  TypeBuilder<T> builder(info);
  T::DescribeFields(builder);
}

// A class template describing itself keeps its table in a static of its own.
template <class T>
const TypeInfo& DescribedInfo() {
  static const TypeInfo& info = []() -> const TypeInfo& {
    static TypeInfo own(UnqualifiedName(DemangledName(typeid(T))), std::type_index(typeid(T)),
                        CategoryOf<T>(), &BuildDescribed<T>);
    SetUpInfo<T>(own);
    return own;
  }();
  return info;
}

/// The registered table of T; throws std::logic_error when T has none.
const TypeInfo& RequireInfo(std::type_index type);

template <class T>
const TypeInfo& RecordInfo() {
  if constexpr (DescribesItself<T>) {
    return DescribedInfo<T>();
  } else {
    static const TypeInfo& info = RequireInfo(std::type_index(typeid(T)));
    return info;
  }
}

template <class B>
const TypeInfo* BaseInfo() {
  if constexpr (DescribesItself<B>)
    return &DescribedInfo<B>();
  else
    return TypeRegistry::Instance().Find(std::type_index(typeid(B)));
}

template <class T, class B>
void BuildRegistered(TypeInfo& info) {
  TypeBuilder<T> builder(info);
  if constexpr (!std::is_void_v<B>) builder.template Base<B>();
  Describe<T>::Fields(builder);
}

/// Registers T, with base B (void for none), under the unqualified form of `qualifiedName`.
template <class T, class B>
struct Registrar {
  explicit Registrar(const char* qualifiedName) {
    static_assert(std::is_void_v<B> || std::is_base_of_v<B, T>,
                  "the second argument must be a base class");
    auto info =
        std::make_unique<TypeInfo>(UnqualifiedName(qualifiedName), std::type_index(typeid(T)),
                                   CategoryOf<T>(), &BuildRegistered<T, B>);
    SetUpInfo<T>(*info);
    TypeRegistry::Instance().Register(std::move(info));
  }
};

}  // namespace detail

template <class T>
template <class B>
constexpr bool TypeBuilder<T>::BaseAddsNoData() {
  if constexpr (std::is_base_of_v<Component, B>)
    return sizeof(B) == sizeof(Component);
  else if constexpr (std::is_base_of_v<Asset, B>)
    return sizeof(B) == sizeof(Asset);
  else
    return false;
}

}  // namespace engine

#define ENGINE_FIELDS_CONCAT_INNER(a, b) a##b
#define ENGINE_FIELDS_CONCAT(a, b) ENGINE_FIELDS_CONCAT_INNER(a, b)

/// At global namespace scope in the type's .cpp, names fully qualified, followed by a body
/// that fills `t` (an engine::TypeBuilder<T>&):
///   ENGINE_FIELDS(Foo, engine::Component) { t.Field("difficulty", &Foo::difficulty); }
/// The second argument is the base class whose fields come first, or void.
#define ENGINE_FIELDS(T, ...)                                                    \
  template <>                                                                    \
  struct engine::detail::Describe<T> {                                           \
    static void Fields(::engine::TypeBuilder<T>& t);                             \
  };                                                                             \
  static const ::engine::detail::Registrar<T, __VA_ARGS__> ENGINE_FIELDS_CONCAT( \
      engineFieldsRegistrar_, __COUNTER__){#T};                                  \
  void engine::detail::Describe<T>::Fields([[maybe_unused]] ::engine::TypeBuilder<T>& t)
