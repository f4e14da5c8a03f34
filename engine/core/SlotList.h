#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// The members of a runtime system's per-frame list. Members leave by nulling their slot, so
/// they may leave (or join, at the end) while the list is being walked; Compact closes the
/// gaps afterwards. T has an `int` member reached through `slotOf` holding its index or -1.
template <class T, int T::*slotOf>
class SlotList {
 public:
  explicit SlotList(std::size_t reserve = 256) { items_.reserve(reserve); }

  void Add(T& item) {
    if (item.*slotOf >= 0) return;
    item.*slotOf = static_cast<int>(items_.size());
    items_.push_back(&item);
  }
  void Remove(T& item) {
    if (item.*slotOf < 0) return;
    items_[static_cast<std::size_t>(item.*slotOf)] = nullptr;
    item.*slotOf = -1;
    gaps_ = true;
  }
  std::size_t Size() const { return items_.size(); }
  /// The member at `index`, or null for a slot left since the last Compact.
  T* At(std::size_t index) const { return items_[index]; }
  int Count() const {
    int n = 0;
    for (T* item : items_) n += item != nullptr;
    return n;
  }
  void Compact() {
    if (!gaps_) return;
    std::size_t out = 0;
    for (T* item : items_) {
      if (!item) continue;
      item->*slotOf = static_cast<int>(out);
      items_[out++] = item;
    }
    items_.resize(out);
    gaps_ = false;
  }

 private:
  std::vector<T*> items_;
  bool gaps_ = false;
};

}  // namespace engine
