#include "engine/core/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ServiceValue.h"

namespace {

using engine::Services;

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A state that notes when it goes and which services object was current then.
template <int N>
struct Noted {
  int value = N;
  ~Noted() {
    Journal().push_back("gone " + std::to_string(N) +
                        (&Services::Current() == owner ? " under its owner" : " elsewhere"));
  }
  const Services* owner = &Services::Current();
};

// A state whose destructor reaches a state made only then.
struct Late {
  ~Late() { Journal().push_back("late sees " + std::to_string(Services::Of<Noted<3>>().value)); }
};

TEST(Services, StatesAreMadeOnFirstUseAndGoInReverseWhileTheirOwnerIsCurrent) {
  Journal().clear();
  {
    Services outer;
    {
      Services inner;
      EXPECT_EQ(&Services::Current(), &inner);
      Services::Of<Noted<1>>().value = 10;
      (void)Services::Of<Late>();
      (void)Services::Of<Noted<2>>();
      EXPECT_EQ(Services::Of<Noted<1>>().value, 10);  // one state per type
    }
    EXPECT_EQ(&Services::Current(), &outer);
    EXPECT_EQ(Services::Of<Noted<1>>().value, 1);  // and one per object
  }
  // Noted<3> is made while the inner object goes, and goes after the state that made it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"gone 2 under its owner", "late sees 3",
                                                 "gone 3 under its owner", "gone 1 under its owner",
                                                 "gone 1 under its owner"}));
}

TEST(Services, AnObjectThatGoesOutOfTurnLeavesTheOthersCurrentInOrder) {
  Services first;
  auto second = std::make_unique<Services>();
  Services third;
  EXPECT_EQ(&Services::Current(), &third);
  second.reset();
  EXPECT_EQ(&Services::Current(), &third);
  {
    Services fourth;
    EXPECT_EQ(&Services::Current(), &fourth);
  }
  EXPECT_EQ(&Services::Current(), &third);
}

struct Settings {
  bool on = true;
  int count = 3;
};

// A class whose public static fields belong to the session.
struct Switches {
  static inline engine::ServiceValue<Settings, bool, &Settings::on> On;
  static inline engine::ServiceValue<Settings, int, &Settings::count> Count;
};

TEST(ServiceValue, StaticFieldsReadAndWriteTheCurrentSessionsState) {
  Switches::On = false;
  Switches::Count = 7;
  {
    Services fresh;
    EXPECT_TRUE(Switches::On);
    EXPECT_EQ(Switches::Count, 3);
    Switches::Count = Switches::Count + 1;
    EXPECT_EQ(Services::Of<Settings>().count, 4);
  }
  EXPECT_FALSE(Switches::On);
  EXPECT_EQ(Switches::Count, 7);
}

}  // namespace
