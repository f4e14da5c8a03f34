/*
 * Tests a bag that maps keys to 64-bit counts, together with its key type, a category joined with
 * a string id. Rewards add to a count, SetCount replaces it, and a cost is taken in full or not at
 * all. Keys are compared by value, so equal keys built separately reach the same entry, and
 * entries are walked in the order in which their keys first came in.
 */
#include "toolkit/inventory/Inventory.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "toolkit/inventory/TUTypeStrId.h"
#include "toolkit/inventory/TransactionUnit.h"
#include "toolkit/inventory/TransactionUnitList.h"

namespace {

enum class Kind { GOLD = 0, GEM = 4 };
using Key = Varn::LumoToolkit::Inventory::TUTypeStrId<Kind>;
using Unit = Varn::LumoToolkit::Inventory::TransactionUnit<Key>;
using Bag = Varn::LumoToolkit::Inventory::Inventory<Key>;

TEST(Inventory, AbsentKindCountsZeroAndIsNotAdded) {
  Bag bag;
  EXPECT_EQ(bag.GetCount(Key(Kind::GOLD, "")), 0);
  // Asking for a count must not insert the key, or the bag would grow on every read.
  EXPECT_EQ(bag.Count(), 0);
}

TEST(Inventory, RewardsAddUpInTheEntryOfTheFirstAddition) {
  Bag bag;
  bag.AddReward(Key(Kind::GEM, "red"), 5);
  bag.AddReward(Key(Kind::GOLD, ""), 1);
  // The second red reward makes 5 + 3 = 8 in the existing entry, which keeps its place ahead of
  // GOLD.
  bag.AddReward(Key(Kind::GEM, "red"), 3);
  Varn::LumoToolkit::Inventory::TransactionUnitList<Unit> list;
  list.content = {Unit(Key(Kind::GOLD, ""), 4), Unit(Key(Kind::GEM, "blue"), -2)};
  bag.AddRewards(list);
  EXPECT_EQ(bag.GetCount(Key(Kind::GEM, "red")), 8);
  EXPECT_EQ(bag.GetCount(Key(Kind::GOLD, "")), 5);
  EXPECT_EQ(bag.GetCount(Key(Kind::GEM, "blue")), -2) << "signs are not checked";
  std::vector<std::string> order;
  for (const auto& [key, count] : bag) order.push_back(key.id);
  EXPECT_EQ(order, (std::vector<std::string>{"red", "", "blue"}));
  bag.SetCount(Key(Kind::GEM, "red"), 1);
  EXPECT_EQ(bag.GetCount(Key(Kind::GEM, "red")), 1);
  EXPECT_EQ(bag.Count(), 3);
}

TEST(Inventory, CostsArePaidOnlyWhenCovered) {
  struct Case {
    std::int64_t held;  // -1: kind absent
    std::int64_t cost;
    bool has;
    std::int64_t after;  // count after PayCost, -1: still absent
  };
  // A cost of 0 is met even by an absent kind, and paying it adds no entry. Paying 10 out of 10
  // leaves an entry at 0 instead of removing it, and 11 against 10 takes nothing.
  const Case cases[] = {
      {-1, 0, true, -1},   {-1, 1, false, -1}, {10, 10, true, 0},
      {10, 11, false, 10}, {10, 0, true, 10},  {3, 2, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.held << ", cost " << c.cost);
    Bag bag;
    const Key gold(Kind::GOLD, "");
    if (c.held >= 0) bag.SetCount(gold, c.held);
    const Unit cost(gold, c.cost);
    EXPECT_EQ(bag.HasCost(cost), c.has);
    EXPECT_EQ(bag.PayCost(cost), c.has);
    EXPECT_EQ(bag.ContainsKey(gold), c.after >= 0);
    if (c.after >= 0) {
      EXPECT_EQ(bag.GetCount(gold), c.after);
    }
  }
}

TEST(Inventory, CountsWrapInsteadOfOverflowing) {
  Bag bag;
  const Key gold(Kind::GOLD, "");
  bag.SetCount(gold, std::numeric_limits<std::int64_t>::max());
  // Signed overflow is undefined in C++, so the sum has to be formed in a way that wraps.
  bag.AddReward(gold, 1);
  EXPECT_EQ(bag.GetCount(gold), std::numeric_limits<std::int64_t>::min());
}

TEST(TUTypeStrId, EqualityFollowsCategoryAndId) {
  const Key a(Kind::GEM, "red");
  const Key b(Kind::GEM, "red");
  EXPECT_TRUE(a.Equals(b));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a == Key(Kind::GEM, "Red")) << "ordinal comparison";
  EXPECT_FALSE(a == Key(Kind::GOLD, "red"));
  // The cast selects the overload for a key pointer. A value of another type is unequal even when
  // its text matches the id.
  EXPECT_FALSE(a.Equals(static_cast<const Key*>(nullptr)));
  EXPECT_FALSE(a.Equals(std::string("red")));
  // Same compares through pointers: two nulls are equal, and a null never equals a key.
  EXPECT_TRUE(Key::Same(nullptr, nullptr));
  EXPECT_FALSE(Key::Same(&a, nullptr));
  EXPECT_FALSE(Key::Same(nullptr, &a));
  EXPECT_TRUE(Key::Same(&a, &b));
  EXPECT_TRUE(Key::Same(&a, &a));

  Bag bag;
  bag.AddReward(a, 1);
  bag.AddReward(b, 1);
  EXPECT_EQ(bag.Count(), 1) << "separately built equal keys are one entry";
}

}  // namespace
