/*
 * Gives each object a link that can outlive it and reports its destruction by a null target, plus
 * a number and a readable type name.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {
namespace {
int nextInstanceId = 1;
}

DestroyedObjectError::DestroyedObjectError(const std::string& objectName)
    : std::runtime_error("the object '" + objectName + "' has been destroyed but is still used"),
      objectName_(objectName) {}

Object::Object() : link_(new detail::ObjectLink), instanceId_(nextInstanceId++) {
  link_->target = this;
}

Object::~Object() {
  SeverLinks();
  detail::Release(link_);
}

void Object::SeverLinks() {
  // A repeated call stops here, leaving a name saved earlier untouched.
  if (!link_->target) return;
  // The name is only kept when a Ref is still around to report it.
  if (link_->refs > 1) link_->deadName = DisplayName();
  link_->target = nullptr;
}

std::string Object::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangled text is allocated with malloc, hence free as the deleter; on failure the mangled
  // name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace engine
