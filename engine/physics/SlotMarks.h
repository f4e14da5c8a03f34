#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A set of slot numbers (indices into a list) that is cheap to mark and to walk in slot
/// order: one bit per slot, and one bit per 64 slots saying whether any of them is marked, so
/// that walking a few marks among thousands of slots reads only a few words. Marking allocates
/// nothing once Reserve() has covered the slot.
class SlotMarks {
 public:
  /// Makes room for slots below `slots` (allocates when it grows).
  void Reserve(int slots) {
    const std::size_t words = (static_cast<std::size_t>(slots) + 63) / 64;
    if (words > words_.size()) words_.resize(words + words / 2, 0);
    const std::size_t groups = (words_.size() + 63) / 64;
    if (groups > groups_.size()) groups_.resize(groups, 0);
  }

  void Mark(int slot) {
    const auto word = static_cast<std::size_t>(slot) / 64;
    words_[word] |= Bit(static_cast<std::size_t>(slot));
    groups_[word / 64] |= Bit(word);
  }

  void Unmark(int slot) {
    const auto word = static_cast<std::size_t>(slot) / 64;
    if (word >= words_.size()) return;
    words_[word] &= ~Bit(static_cast<std::size_t>(slot));
    if (words_[word] == 0) groups_[word / 64] &= ~Bit(word);
  }

  bool Marked(int slot) const {
    const auto word = static_cast<std::size_t>(slot) / 64;
    return word < words_.size() && (words_[word] & Bit(static_cast<std::size_t>(slot))) != 0;
  }

  /// Carries the mark of slot `from` over to slot `to` (a list's last item moved into a freed
  /// slot); `from` ends unmarked.
  void Move(int from, int to) {
    const bool marked = Marked(from);
    Unmark(from);
    if (marked)
      Mark(to);
    else
      Unmark(to);
  }

  bool Any() const {
    for (std::uint64_t group : groups_)
      if (group) return true;
    return false;
  }

  /// Calls visit(slot) for every marked slot in increasing order, unmarking each just before
  /// its visit. A slot marked during the walk is visited in it when it lies after the slot
  /// being visited, and stays marked for the next walk otherwise: as a walk over the whole
  /// list would have found it.
  template <class F>
  void TakeEach(F&& visit) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      std::uint64_t words = groups_[g];
      while (words) {
        const std::size_t w = g * 64 + static_cast<std::size_t>(std::countr_zero(words));
        std::uint64_t bits = words_[w];
        while (bits) {
          const auto b = static_cast<std::size_t>(std::countr_zero(bits));
          words_[w] &= ~Bit(b);
          visit(static_cast<int>(w * 64 + b));
          bits = words_[w] & Above(b);
        }
        if (words_[w] == 0) groups_[g] &= ~Bit(w);
        words = groups_[g] & Above(w % 64);
      }
    }
  }

 private:
  static std::uint64_t Bit(std::size_t n) { return std::uint64_t{1} << (n % 64); }
  // The bits after bit `n` (none after bit 63).
  static std::uint64_t Above(std::size_t n) { return ~((std::uint64_t{2} << (n % 64)) - 1); }

  std::vector<std::uint64_t> words_;
  std::vector<std::uint64_t> groups_;
};

}  // namespace engine
