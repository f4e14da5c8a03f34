#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/assets/TypeBuilder.h"

namespace Varn::LumoToolkit::Inventory {

/// The kind of a counted unit: a category and an identifier within it. Stored as
/// `{"type": <category as an integer>, "id": "<id>"}`; two kinds with the same category and id
/// are the same inventory entry.
template <class T>
class TUTypeStrId {
 public:
  /// The unit's category.
  T type{};
  /// The identifier within the category; may be empty.
  std::string id;

  TUTypeStrId() = default;
  TUTypeStrId(T type_, std::string id_) : type(type_), id(std::move(id_)) {}

  /// Same category and same id (ordinal); false for none.
  bool Equals(const TUTypeStrId* obj) const {
    return obj != nullptr && obj->type == type && obj->id == id;
  }
  bool Equals(const TUTypeStrId& obj) const { return Equals(&obj); }
  /// Equals for a kind; false for any other type of object.
  template <class O>
  bool Equals(const O& obj) const {
    if constexpr (std::is_base_of_v<TUTypeStrId, O>)
      return Equals(static_cast<const TUTypeStrId*>(&obj));
    else
      return false;
  }

  /// Combines the hashes of the category and the id, so equal kinds hash equally.
  std::size_t GetHashCode() const {
    using U = std::underlying_type_t<T>;
    const std::size_t a = std::hash<U>{}(static_cast<U>(type));
    const std::size_t b = std::hash<std::string>{}(id);
    return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
  }

  /// Kinds compared as values; see Same() for kinds that may be none.
  friend bool operator==(const TUTypeStrId& a, const TUTypeStrId& b) { return a.Equals(b); }

  /// The same object, or both none, are equal; exactly one none is unequal; else Equals.
  static bool Same(const TUTypeStrId* a, const TUTypeStrId* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->Equals(b);
  }

  static void DescribeFields(engine::TypeBuilder<TUTypeStrId>& t) {
    t.Field("type", &TUTypeStrId::type);
    t.Field("id", &TUTypeStrId::id);
  }
};

}  // namespace Varn::LumoToolkit::Inventory
