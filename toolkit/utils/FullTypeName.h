#pragma once

#include <string>
#include <typeinfo>

namespace Varn::LumoToolkit {

/// The C++ name of a type with all its namespaces, e.g. "Varn::LumoToolkit::Pooling::PoolsManager".
std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
  return FullTypeName(typeid(T));
}

}  // namespace Varn::LumoToolkit
