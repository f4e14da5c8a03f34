#pragma once

#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"

namespace toolkit_tests {

/// Writes an authored field that is private to the component, through its field table, as a
/// scene file would.
template <class T, class V>
void SetField(T& object, const char* name, V value) {
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find<T>();
  ASSERT_NE(info, nullptr);
  const engine::FieldInfo* field = info->FindField(name);
  ASSERT_NE(field, nullptr) << name;
  field->As<V>(&object) = std::move(value);
}

}  // namespace toolkit_tests
