#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/TypeBuilder.h"

namespace Varn::LumoToolkit::Persistence {

/// Hash of a dictionary key: its GetHashCode() when it has one, else std::hash.
template <class K>
struct KeyHash {
  std::size_t operator()(const K& key) const {
    if constexpr (requires { key.GetHashCode(); })
      return static_cast<std::size_t>(key.GetHashCode());
    else
      return std::hash<K>{}(key);
  }
};

/// Thrown when stored lists cannot become a dictionary (lengths differ, a key repeats).
class DictionaryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A dictionary that goes through the plain-record JSON as two parallel lists,
/// `{"keys": [...], "values": [...]}`. Entries enumerate in the order their keys were first
/// added. The lists are mirrors: refreshed just before storing, turned back into entries just
/// after loading.
template <class TKey, class TValue>
class SerializableDictionary {
 public:
  using Entry = std::pair<TKey, TValue>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  SerializableDictionary() = default;

  /// Number of entries.
  int Count() const { return static_cast<int>(entries_.size()); }
  bool ContainsKey(const TKey& key) const { return index_.contains(key); }
  /// Adds an entry; throws DictionaryError when the key is present.
  void Add(const TKey& key, TValue value) {
    if (ContainsKey(key))
      throw DictionaryError("An item with the same key has already been added.");
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }
  /// The value of `key` into `value`; false (and `value` untouched) when absent.
  bool TryGetValue(const TKey& key, TValue& value) const {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    value = entries_[it->second].second;
    return true;
  }
  /// The value of `key`, added with a default value when absent.
  TValue& operator[](const TKey& key) {
    const auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    return entries_.emplace_back(key, TValue{}).second;
  }
  /// The value of `key`; throws std::out_of_range when absent.
  const TValue& At(const TKey& key) const {
    const auto it = index_.find(key);
    if (it == index_.end())
      throw std::out_of_range("The given key was not present in the dictionary.");
    return entries_[it->second].second;
  }
  /// Removes `key`; false when it was absent.
  bool Remove(const TKey& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  /// Mirrors the entries into the stored lists, in enumeration order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(entries_.size());
    values.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
      keys.push_back(key);
      values.push_back(value);
    }
  }
  /// Rebuilds the entries from the stored lists; throws DictionaryError when their lengths
  /// differ or a key comes twice.
  void OnAfterDeserialize() {
    Clear();
    if (keys.size() != values.size())
      throw DictionaryError(fmt::format(
          "there are {0} keys and {1} values after deserialization. Make sure that both key and "
          "value types are serializable.",
          keys.size(), values.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
  }

  // The engine's hooks around storing and loading.
  void OnBeforeStore() { OnBeforeSerialize(); }
  void OnAfterLoad() { OnAfterDeserialize(); }

  static void DescribeFields(engine::TypeBuilder<SerializableDictionary>& t) {
    t.Field("keys", &SerializableDictionary::keys);
    t.Field("values", &SerializableDictionary::values);
  }

 private:
  void Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
  }

  std::vector<TKey> keys;
  std::vector<TValue> values;
  std::vector<Entry> entries_;
  std::unordered_map<TKey, std::size_t, KeyHash<TKey>> index_;
};

}  // namespace Varn::LumoToolkit::Persistence
