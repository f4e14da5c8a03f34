/*
 * Defines plain records whose default values the JSON tests rely on. A member that is absent or
 * unreadable in the text must keep the default given here, so changing one can break an
 * expectation elsewhere. ListDictionary adds a pair of hooks that convert between a map and two
 * stored lists around each write and read.
 */
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

// Plain records covering every field kind, for the field-table tests.
namespace fixture {

// The gap between the values shows that an enum is stored as its number: ANGRY is written as 3,
// not as its position 1.
enum class Mood { CALM = 0, ANGRY = 3 };

struct Inner {
  int count = 1;
  std::string label = "x";
  bool operator==(const Inner&) const = default;
};

struct BaseRecord {
  int baseValue = 7;
};

struct AllKinds : BaseRecord {
  bool flag = true;
  int number = -3;
  std::int64_t big = 1;
  float ratio = 0.5f;
  double precise = 0.25;
  std::string text = "hi";
  Mood mood = Mood::ANGRY;
  engine::Vec2 v2{1, 2};
  engine::Vec3 v3{1, 2, 3};
  engine::Vec4 v4{1, 2, 3, 4};
  engine::Quat rotation = engine::IdentityQuat();
  engine::Colour colour{1, 1, 1, 1};
  engine::Curve curve;
  Inner inner;
  std::vector<int> ints;
  std::vector<bool> bools;
  std::vector<float> floats;
  std::vector<std::string> strings;
  std::vector<Inner> inners;
  std::vector<std::vector<int>> grid;
  int notStored = 5;
  int runtimeOnly = 6;
};

/// A dictionary stored as two parallel lists, as saved data keeps one.
template <class K, class V>
class ListDictionary {
 public:
  std::map<K, V> entries;

  // Rebuilds both lists from nothing, so storing twice does not double them. The map iterates in
  // key order, so {"coins", 40} and {"best", 7} give the keys best, coins and the values 7, 40.
  void OnBeforeStore() {
    keys_.clear();
    values_.clear();
    for (const auto& [k, v] : entries) {
      keys_.push_back(k);
      values_.push_back(v);
    }
  }
  void OnAfterLoad() {
    entries.clear();
    // Pairs are matched by index, so lists of unequal length cannot be joined. The map is already
    // empty when this throws.
    if (keys_.size() != values_.size())
      throw std::runtime_error("there are " + std::to_string(keys_.size()) + " keys and " +
                               std::to_string(values_.size()) + " values");
    // emplace leaves an existing key alone, so the first of two equal keys wins.
    for (std::size_t i = 0; i < keys_.size(); ++i) entries.emplace(keys_[i], values_[i]);
  }

  // Only the lists are described; entries reaches saved data solely through the two hooks.
  static void DescribeFields(engine::TypeBuilder<ListDictionary>& t) {
    t.Field("keys", &ListDictionary::keys_);
    t.Field("values", &ListDictionary::values_);
  }

 private:
  std::vector<K> keys_;
  std::vector<V> values_;
};

/// A saved-data record of the shape the game keeps.
class SaveRecord {
  ENGINE_TYPE(SaveRecord)
 public:
  int level = 2;
  // Too large for 32 bits, so a narrowing anywhere on the way would show.
  std::int64_t best = 9000000000;
  float volume = 0.1f;
  bool sound = true;
  std::string name = "Puff";
  Mood mood = Mood::ANGRY;
  std::vector<Inner> history{{1, "a"}, {2, "b"}};
  ListDictionary<std::string, int> units;
  int Secret() const { return secret_; }

 private:
  int secret_ = 11;
};

namespace deep {
struct Namespaced {
  int value = 0;
};
}  // namespace deep

}  // namespace fixture
