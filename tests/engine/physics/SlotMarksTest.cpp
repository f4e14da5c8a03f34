#include "engine/physics/SlotMarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::SlotMarks;

std::vector<int> TakeAll(SlotMarks& marks) {
  std::vector<int> taken;
  marks.TakeEach([&](int slot) { taken.push_back(slot); });
  return taken;
}

// Slots on both sides of the word and group edges come back in order, once, and the set is
// empty afterwards.
TEST(SlotMarks, TakesMarksInSlotOrderOnce) {
  SlotMarks marks;
  marks.Reserve(10000);
  EXPECT_FALSE(marks.Any());
  const std::vector<int> slots = {0, 1, 63, 64, 127, 4095, 4096, 4097, 9999};
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) marks.Mark(*it);
  marks.Mark(64);
  EXPECT_TRUE(marks.Any());
  EXPECT_TRUE(marks.Marked(4096));
  EXPECT_FALSE(marks.Marked(4098));
  EXPECT_EQ(TakeAll(marks), slots);
  EXPECT_FALSE(marks.Any());
  EXPECT_TRUE(TakeAll(marks).empty());
}

TEST(SlotMarks, UnmarkAndMoveCarryTheMark) {
  SlotMarks marks;
  marks.Reserve(200);
  marks.Mark(5);
  marks.Mark(130);
  marks.Unmark(5);
  marks.Unmark(6);     // never marked
  marks.Move(130, 7);  // the last slot moves into a freed one
  marks.Move(9, 8);    // an unmarked slot clears its target
  EXPECT_EQ(TakeAll(marks), std::vector<int>{7});
  marks.Mark(8);
  marks.Move(9, 8);
  EXPECT_FALSE(marks.Any());
}

// A mark made during the walk is visited when it lies ahead and kept for the next walk when
// it lies behind, as a walk over the whole list would have found it.
TEST(SlotMarks, MarksMadeDuringTheWalk) {
  SlotMarks marks;
  marks.Reserve(10000);
  marks.Mark(10);
  marks.Mark(5000);
  std::vector<int> taken;
  marks.TakeEach([&](int slot) {
    taken.push_back(slot);
    if (slot == 10) {
      marks.Mark(11);    // same word, ahead
      marks.Mark(9000);  // another group, ahead
      marks.Mark(3);     // behind
    }
    if (slot == 5000) marks.Mark(4999);  // just behind, same word
  });
  EXPECT_EQ(taken, (std::vector<int>{10, 11, 5000, 9000}));
  EXPECT_EQ(TakeAll(marks), (std::vector<int>{3, 4999}));
}

}  // namespace
