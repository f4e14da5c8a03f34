#pragma once

#include <cstdint>

#include "engine/assets/TypeBuilder.h"
#include "toolkit/inventory/TransactionUnit.h"
#include "toolkit/inventory/TransactionUnitList.h"
#include "toolkit/persistence/SerializableDictionary.h"

namespace Varn::LumoToolkit::Inventory {

/// Counts of units by kind, in the order each kind was first added; no operation removes a
/// kind, and an absent kind counts 0. Counts are signed 64-bit and never sign-checked.
template <class TUType>
class Inventory : public Persistence::SerializableDictionary<TUType, std::int64_t> {
  using Base = Persistence::SerializableDictionary<TUType, std::int64_t>;

 public:
  /// The count of `type`, 0 when absent (the kind is not added).
  std::int64_t GetCount(const TUType& type) const {
    std::int64_t count = 0;
    return this->TryGetValue(type, count) ? count : 0;
  }

  /// Adds `count` to the kind's count, adding the kind when absent.
  void AddReward(const TUType& tuType, std::int64_t count) {
    std::int64_t& stored = (*this)[tuType];
    stored = Wrapped(stored, count);
  }
  void AddReward(const TransactionUnit<TUType>& tu) { AddReward(tu.type, tu.count); }
  /// AddReward of every unit, in list order.
  template <class TU>
  void AddRewards(const TransactionUnitList<TU>& rewards) {
    for (const TU& tu : rewards.content) AddReward(tu.type, tu.count);
  }

  /// Sets the kind's count, adding the kind when absent.
  void SetCount(const TUType& type, std::int64_t count) { (*this)[type] = count; }

  /// True for a zero count; else whether the kind is present with at least `tu.count`.
  bool HasCost(const TransactionUnit<TUType>& tu) const {
    if (tu.count == 0) return true;
    std::int64_t count = 0;
    if (!this->TryGetValue(tu.type, count)) return false;
    return count >= tu.count;
  }

  /// Pays `tu` when HasCost allows it; false and no change otherwise.
  bool PayCost(const TransactionUnit<TUType>& tu) {
    if (tu.count == 0) return true;
    if (!HasCost(tu)) return false;
    std::int64_t& stored = (*this)[tu.type];
    stored = static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) -
                                       static_cast<std::uint64_t>(tu.count));
    return true;
  }

  static void DescribeFields(engine::TypeBuilder<Inventory>& t) { t.template Base<Base>(); }

 private:
  // Two's-complement sum: counts wrap like the platform's 64-bit integers instead of
  // overflowing into undefined behaviour.
  static std::int64_t Wrapped(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
  }
};

}  // namespace Varn::LumoToolkit::Inventory
