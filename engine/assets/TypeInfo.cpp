/*
 * Implements the lazily built field and method tables that describe a type. The first query
 * through an accessor such as Fields, Methods or Base runs the type's build function, which fills
 * the table through AddField, AddMethod and the setters; later queries return the finished lists.
 * The table owns its entries through unique pointers and hands out raw pointers to them, so those
 * are valid only while the table lives. Mistakes in a declaration are collected as build problems
 * rather than thrown.
 */
#include "engine/assets/TypeInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"

namespace engine {

namespace {

// The C++ name of a type from its mangled one ("engine::Ref<engine::Transform>"), for messages.
std::string Readable(const char* mangled) {
  int status = 0;
  // The demangler returns a malloc'd buffer, so it must be released with free, not delete.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

void FieldInfo::ThrowNotA(const std::type_info& asked) const {
  throw std::logic_error("field '" + name_ + "' holds " + Readable(valueType_.name()) + ", not " +
                         Readable(asked.name()));
}

const char* ParamKindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::None:
      return "no argument";
    case ParamKind::Bool:
      return "a bool";
    case ParamKind::Int:
      return "an int";
    case ParamKind::Float:
      return "a float";
    case ParamKind::String:
      return "a string";
    case ParamKind::Component:
      return "a component";
  }
  return "?";
}

ParamKind ArgKind(const MethodArg& arg) {
  // The cases are positions in the MethodArg variant, so reordering its alternatives means
  // changing these numbers too.
  switch (arg.index()) {
    case 1:
      return ParamKind::Bool;
    case 2:
      return ParamKind::Int;
    case 3:
      return ParamKind::Float;
    case 4:
      return ParamKind::String;
    case 5:
      return ParamKind::Component;
    default:
      return ParamKind::None;
  }
}

bool MethodInfo::Accepts(const MethodArg& arg) const {
  const ParamKind given = ArgKind(arg);
  // An empty argument suits every method, since Invoke then passes the parameter type's default.
  // Otherwise kinds must match, except that an int may widen to float: 3 reaches a float parameter
  // as 3.0, but a float is refused for an int.
  if (given == ParamKind::None) return true;
  return given == param_ || (param_ == ParamKind::Float && given == ParamKind::Int);
}

TypeInfo::TypeInfo(std::string name, std::type_index type, TypeCategory category, BuildFn build)
    : name_(std::move(name)), type_(type), category_(category), build_(build) {}

TypeInfo::~TypeInfo() = default;

void TypeInfo::EnsureBuilt() const {
  // The building_ test stops recursion: the build function may call Base() on this same table,
  // which comes back here and must return at once with the table half filled.
  if (built_ || building_) return;
  auto& self = const_cast<TypeInfo&>(*this);
  self.building_ = true;
  if (build_) build_(self);
  // Runs after the build, when fields_ is complete, so the copy list keeps declaration order and
  // leaves out Runtime fields.
  for (const FieldInfo* field : self.fields_)
    if (field->Copied()) self.copied_.push_back(field);
  self.building_ = false;
  self.built_ = true;
}

const TypeInfo* TypeInfo::Base() const {
  EnsureBuilt();
  return base_;
}

bool TypeInfo::DerivesFrom(const TypeInfo& other) const {
  // Tables are compared by address, starting with this one, so a type derives from itself.
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

const std::vector<const FieldInfo*>& TypeInfo::Fields() const {
  EnsureBuilt();
  return fields_;
}

const std::vector<const FieldInfo*>& TypeInfo::CopiedFields() const {
  EnsureBuilt();
  return copied_;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo* field : Fields())
    if (field->Name() == name) return field;
  return nullptr;
}

const std::vector<const MethodInfo*>& TypeInfo::Methods() const {
  EnsureBuilt();
  return methods_;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  const auto& methods = Methods();
  // Searches backwards because base methods come first and AddMethod keeps duplicates; a
  // redeclared name thus finds the derived entry.
  for (auto it = methods.rbegin(); it != methods.rend(); ++it)
    if ((*it)->Name() == name) return *it;
  return nullptr;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
  return createComponent_ ? createComponent_() : nullptr;
}

std::unique_ptr<Asset> TypeInfo::CreateAsset() const {
  return createAsset_ ? createAsset_() : nullptr;
}

const std::vector<std::string>& TypeInfo::BuildProblems() const {
  EnsureBuilt();
  return buildProblems_;
}

void TypeInfo::AddField(std::unique_ptr<FieldInfo> field) {
  const std::string& name = field->Name();
  static constexpr std::string_view kComponentMembers[] = {"type", "id", "enabled"};
  // A reserved name is only reported; the field still goes on to the duplicate check and can be
  // added.
  if (category_ == TypeCategory::Component &&
      std::find(std::begin(kComponentMembers), std::end(kComponentMembers), name) !=
          std::end(kComponentMembers))
    AddBuildProblem("field name '" + name + "' of " + name_ +
                    " is reserved for the component itself");
  else if (category_ == TypeCategory::Asset && name == "type")
    AddBuildProblem("field name 'type' of " + name_ + " is reserved for the asset itself");
  for (const FieldInfo* existing : fields_) {
    if (existing->Name() == name) {
      AddBuildProblem("field '" + name + "' of " + name_ + " is declared twice");
      // The first declaration stays, so a base field wins over a later one of the same name, and
      // the rejected field is destroyed here.
      return;
    }
  }
  // The raw pointer is taken before the move empties the unique pointer. It stays valid when
  // ownedFields_ grows, as the field itself does not move.
  fields_.push_back(field.get());
  ownedFields_.push_back(std::move(field));
}

void TypeInfo::AddMethod(std::unique_ptr<MethodInfo> method) {
  methods_.push_back(method.get());
  ownedMethods_.push_back(std::move(method));
}

void TypeInfo::AddBuildProblem(std::string problem) {
  buildProblems_.push_back(std::move(problem));
}

void TypeInfo::SetFactories(std::unique_ptr<Component> (*component)(),
                            std::unique_ptr<Asset> (*asset)(), std::uint32_t calls,
                            void* (*cast)(Object*)) {
  createComponent_ = component;
  createAsset_ = asset;
  calls_ = calls;
  cast_ = cast;
}

void TypeInfo::SetHooks(void (*beforeStore)(void*), void (*afterLoad)(void*)) {
  beforeStore_ = beforeStore;
  afterLoad_ = afterLoad;
}

}  // namespace engine
