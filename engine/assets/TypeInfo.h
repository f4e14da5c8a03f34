#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/assets/FieldContext.h"

namespace engine {

class Object;
class Component;
class Asset;
class TypeInfo;

/// Flags of a field. By default a field is stored (saved-data JSON) and authored (asset,
/// template and scene JSON, the inspector); Runtime is neither and only shows in the inspector.
enum class FieldFlags : std::uint32_t {
  None = 0,
  NotStored = 1u << 0,
  NotAuthored = 1u << 1,
  Runtime = NotStored | NotAuthored,
};
constexpr FieldFlags operator|(FieldFlags a, FieldFlags b) {
  return static_cast<FieldFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(FieldFlags flags, FieldFlags flag) {
  return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}

/// What a field holds, for tools such as the inspector.
enum class FieldKind {
  Bool,
  Int,
  Int64,
  Float,
  Double,
  String,
  Enum,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Curve,
  Ref,
  List,
  Record,
  Event,
};

/// One entry of a field table. Object pointers are pointers to the table's own type.
class FieldInfo {
 public:
  /// `valueType` is the C++ type of the member.
  FieldInfo(std::string name, FieldFlags flags, FieldKind kind, std::type_index valueType)
      : name_(std::move(name)), flags_(flags), kind_(kind), valueType_(valueType) {}
  virtual ~FieldInfo() = default;
  FieldInfo(const FieldInfo&) = delete;
  FieldInfo& operator=(const FieldInfo&) = delete;

  /// The name in files and in the inspector.
  const std::string& Name() const { return name_; }
  FieldFlags Flags() const { return flags_; }
  /// What the field holds.
  FieldKind Kind() const { return kind_; }
  /// The C++ type of the member.
  std::type_index ValueType() const { return valueType_; }
  bool Stored() const { return !HasFlag(flags_, FieldFlags::NotStored); }
  bool Authored() const { return !HasFlag(flags_, FieldFlags::NotAuthored); }
  /// Whether the field takes part in reads and writes of `mode`.
  bool In(FieldMode mode) const { return mode == FieldMode::Stored ? Stored() : Authored(); }
  /// Whether Clone copies it: stored or authored.
  bool Copied() const { return Stored() || Authored(); }

  /// Writes the field of `object` as JSON.
  virtual void Write(const void* object, Json& out, WriteContext& ctx) const = 0;
  /// Reads the field of `object` from `in`, reporting problems through `ctx`.
  virtual void Read(const Json& in, void* object, ReadContext& ctx) const = 0;
  /// Copies the field from `from` to `to`, remapping references through `ctx`.
  virtual void Copy(const void* from, void* to, const CloneContext& ctx) const = 0;
  /// Address of the field's member in `object` (typed per Kind; for tools).
  virtual void* Address(void* object) const = 0;

  /// The field's member in `object` (a pointer to the table's own type, as TypeInfo::Cast
  /// gives), checked to be a V: a member of any other type throws std::logic_error naming the
  /// field and both types.
  template <class V>
  V& As(void* object) const {
    if (valueType_ != std::type_index(typeid(V))) ThrowNotA(typeid(V));
    return *static_cast<V*>(Address(object));
  }
  template <class V>
  const V& As(const void* object) const {
    return As<V>(const_cast<void*>(object));
  }

 private:
  [[noreturn]] void ThrowNotA(const std::type_info& asked) const;

  std::string name_;
  FieldFlags flags_;
  FieldKind kind_;
  std::type_index valueType_;
};

/// The parameter a method that authored bindings may call takes.
enum class ParamKind { None, Bool, Int, Float, String, Component };
/// A binding's constant argument (monostate: none), or an event's argument passed on. A
/// component is only ever an event's argument (a hit target, say), never an authored constant.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Component*>;
/// "no argument", "a bool", "an int", "a float", "a string".
const char* ParamKindName(ParamKind kind);
/// The kind of value `arg` holds.
ParamKind ArgKind(const MethodArg& arg);

namespace detail {
/// The ParamKind of a C++ parameter type; None for a type bindings cannot pass.
template <class A>
constexpr ParamKind ParamKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ParamKind::Bool;
  else if constexpr (std::is_same_v<D, int>)
    return ParamKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ParamKind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return ParamKind::String;
  else if constexpr (std::is_pointer_v<D> &&
                     std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<D>>>)
    return ParamKind::Component;
  else
    return ParamKind::None;
}
}  // namespace detail

/// A method declared with the fields, callable by name with no argument or one.
class MethodInfo {
 public:
  MethodInfo(std::string name, ParamKind param) : name_(std::move(name)), param_(param) {}
  virtual ~MethodInfo() = default;
  MethodInfo(const MethodInfo&) = delete;
  MethodInfo& operator=(const MethodInfo&) = delete;

  /// The name bindings use.
  const std::string& Name() const { return name_; }
  /// What the method takes.
  ParamKind Param() const { return param_; }
  /// Whether `arg` can be passed (an int serves a float parameter).
  bool Accepts(const MethodArg& arg) const;
  /// Calls the method on `object` (a pointer to the table's type) with `arg`, converted to the
  /// parameter's kind; a missing argument passes the parameter type's default value.
  virtual void Invoke(void* object, const MethodArg& arg) const = 0;

 private:
  std::string name_;
  ParamKind param_;
};

/// What a registered type is.
enum class TypeCategory { Record, Component, Asset };

/// The field table and factory of one type: fields and methods in declaration order, base
/// class first. Built on first use; immutable afterwards. Owned by the TypeRegistry (or, for a
/// class template describing itself, a static of its own).
class TypeInfo {
 public:
  using BuildFn = void (*)(TypeInfo&);

  TypeInfo(std::string name, std::type_index type, TypeCategory category, BuildFn build);
  ~TypeInfo();
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  /// The unqualified class name ("PooledObject").
  const std::string& Name() const { return name_; }
  /// The C++ type described.
  std::type_index Type() const { return type_; }
  /// Record, component or asset.
  TypeCategory Category() const { return category_; }
  bool IsComponent() const { return category_ == TypeCategory::Component; }
  bool IsAsset() const { return category_ == TypeCategory::Asset; }
  /// The described base class, or null.
  const TypeInfo* Base() const;
  /// Whether this is `other` or derives from it.
  bool DerivesFrom(const TypeInfo& other) const;

  /// Every field, base class fields first.
  const std::vector<const FieldInfo*>& Fields() const;
  /// The fields Clone copies (stored or authored), in order: the type's copy plan.
  const std::vector<const FieldInfo*>& CopiedFields() const;
  /// Field by name, or null.
  const FieldInfo* FindField(std::string_view name) const;
  /// Every method, base class methods first.
  const std::vector<const MethodInfo*>& Methods() const;
  /// Method by name (the most derived declaration wins), or null.
  const MethodInfo* FindMethod(std::string_view name) const;

  /// Whether CreateComponent / CreateAsset can make one.
  bool CanCreate() const { return createComponent_ || createAsset_; }
  /// A new default-constructed component, or null for other types.
  std::unique_ptr<Component> CreateComponent() const;
  /// A new default-constructed asset, or null for other types.
  std::unique_ptr<Asset> CreateAsset() const;
  /// The component calls the type overrides (see detail::CallsOf).
  std::uint32_t ComponentCalls() const { return calls_; }
  /// `object` seen as this type (it must be one); for components and assets.
  void* Cast(Object* object) const { return cast_ ? cast_(object) : nullptr; }
  const void* Cast(const Object* object) const { return Cast(const_cast<Object*>(object)); }

  bool HasHooks() const { return beforeStore_ || afterLoad_; }
  /// Runs the record's before-store hook, if it has one.
  void BeforeStore(void* record) const {
    if (beforeStore_) beforeStore_(record);
  }
  /// Runs the record's after-load hook, if it has one.
  void AfterLoad(void* record) const {
    if (afterLoad_) afterLoad_(record);
  }

  /// Problems met while building the table (a misplaced base, a reserved field name).
  const std::vector<std::string>& BuildProblems() const;

  // Filled by TypeBuilder and the registrars.
  void AddField(std::unique_ptr<FieldInfo> field);
  void AddMethod(std::unique_ptr<MethodInfo> method);
  void SetBase(const TypeInfo* base) { base_ = base; }
  void AddBuildProblem(std::string problem);
  void SetFactories(std::unique_ptr<Component> (*component)(), std::unique_ptr<Asset> (*asset)(),
                    std::uint32_t calls, void* (*cast)(Object*));
  void SetHooks(void (*beforeStore)(void*), void (*afterLoad)(void*));
  std::size_t FieldCountSoFar() const { return ownedFields_.size(); }

 private:
  void EnsureBuilt() const;

  std::string name_;
  std::type_index type_;
  TypeCategory category_;
  BuildFn build_;
  mutable bool built_ = false;
  mutable bool building_ = false;
  const TypeInfo* base_ = nullptr;
  std::vector<std::unique_ptr<FieldInfo>> ownedFields_;
  std::vector<const FieldInfo*> fields_;
  std::vector<const FieldInfo*> copied_;
  std::vector<std::unique_ptr<MethodInfo>> ownedMethods_;
  std::vector<const MethodInfo*> methods_;
  std::vector<std::string> buildProblems_;
  std::unique_ptr<Component> (*createComponent_)() = nullptr;
  std::unique_ptr<Asset> (*createAsset_)() = nullptr;
  std::uint32_t calls_ = 0;
  void* (*cast_)(Object*) = nullptr;
  void (*beforeStore_)(void*) = nullptr;
  void (*afterLoad_)(void*) = nullptr;
};

}  // namespace engine
