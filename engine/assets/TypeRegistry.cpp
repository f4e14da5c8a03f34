/*
 * Keeps the process-wide table of described types and answers look-ups by name or by C++ type.
 * Registrar objects made by ENGINE_FIELDS hand their TypeInfo to Register during static
 * initialisation; owned_ keeps those objects alive while the two maps and order_ hold plain
 * pointers to them. The detail helpers turn compiler names into the short names used for look-ups
 * and messages.
 */
#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  // Built on first call, so registrars in other source files can use it whatever order their
  // statics run in.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void TypeRegistry::Register(std::unique_ptr<TypeInfo> info) {
  // The C++ type must be unique: a repeat is dropped here and its TypeInfo destroyed.
  if (byType_.count(info->Type())) {
    problems_.push_back("type " + info->Name() + " is registered twice");
    return;
  }
  // A shared name is noted but does not stop registration. The later type can still be found by
  // C++ type and is in order_, while emplace below leaves the name with the first.
  if (auto it = byName_.find(info->Name()); it != byName_.end()) {
    problems_.push_back("two types are registered as " + info->Name() + ": " +
                        detail::DemangledName(it->second->Type().name()) + " and " +
                        detail::DemangledName(info->Type().name()) + "; files name the first");
  }
  const TypeInfo* raw = info.get();
  byType_.emplace(raw->Type(), raw);
  byName_.emplace(raw->Name(), raw);
  order_.push_back(raw);
  owned_.push_back(std::move(info));
}

std::vector<std::string> TypeRegistry::Problems() const {
  std::vector<std::string> all = problems_;
  for (const TypeInfo* type : order_)
    for (const std::string& problem : type->BuildProblems()) all.push_back(problem);
  return all;
}

namespace detail {

std::string UnqualifiedName(std::string_view qualified) {
  // The last "::" outside template arguments.
  int depth = 0;
  // For "a::b::C<x::Y>" start moves to 3, then 6; the "::" inside the brackets is at depth 1 and
  // is skipped, leaving "C<x::Y>".
  std::size_t start = 0;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (c == ':' && depth == 0 && i + 1 < qualified.size() && qualified[i + 1] == ':')
      start = i + 2;
  }
  return std::string(qualified.substr(start));
}

std::string DemangledName(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter. On failure the mangled
  // name is returned instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string DemangledName(const std::type_info& type) {
  return DemangledName(type.name());
}

std::string TypeDisplayName(std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) return info->Name();
  return UnqualifiedName(DemangledName(type.name()));
}

std::string WithArticle(const std::string& typeName) {
  const bool vowel = !typeName.empty() &&
                     std::string_view("AEIOaeio").find(typeName.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + typeName;
}

const TypeInfo& RequireInfo(std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) return *info;
  throw std::logic_error(TypeDisplayName(type) +
                         " has no field table (declare it with ENGINE_FIELDS)");
}

}  // namespace detail
}  // namespace engine

ENGINE_FIELDS(engine::Component, void) {}
ENGINE_FIELDS(engine::Asset, void) {}
