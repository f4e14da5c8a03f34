/*
 * Checks how the static registration behind Instance() changes as components are added,
 * duplicated, destroyed and activated. Each test builds its own runtime and uses its own
 * Settings<N>, so a registration left by one test cannot reach another.
 */
#include "toolkit/utils/UniqueInstance.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace toolkit_tests {

// One type per test: the registration is static and outlives each test's runtime.
template <int N>
class Settings : public Varn::LumoToolkit::UniqueInstance<Settings<N>> {
 public:
  // Counts the AwakeInstance calls, which shows whether a duplicate is still awakened.
  int awakeCount = 0;

 protected:
  void AwakeInstance() override { ++awakeCount; }
};

TEST(UniqueInstance, EmptyBeforeAnyInstance) {
  engine::Runtime runtime;
  EXPECT_FALSE(Settings<0>::Instance().IsSet());
}

TEST(UniqueInstance, SecondInstanceIsReportedAndLeftUnregistered) {
  engine::Runtime runtime;
  engine::LogCapture log(true);
  auto* first = engine::SceneObject::Create("first")->Add<Settings<1>>();
  auto* second = engine::SceneObject::Create("second")->Add<Settings<1>>();
  EXPECT_EQ(Settings<1>::Instance().TryGet(), first);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "There is more than one instance of type toolkit_tests::Settings<1>"),
            1);
  EXPECT_EQ(first->awakeCount, 1);
  // Losing the registration does not stop the second component from being awakened.
  EXPECT_EQ(second->awakeCount, 1);
}

TEST(UniqueInstance, DestroyedInstanceStaysUntilReplaced) {
  engine::Runtime runtime;
  engine::LogCapture log(true);
  auto* holder = engine::SceneObject::Create("holder");
  holder->Add<Settings<2>>();
  engine::DestroyNow(holder);
  // IsSet only tells that something was registered, while the conversion to bool also asks whether
  // it still exists. After the destruction the first is true, the second false, and access through
  // the reference throws.
  EXPECT_TRUE(Settings<2>::Instance().IsSet());
  EXPECT_FALSE(Settings<2>::Instance());
  EXPECT_THROW((void)Settings<2>::Instance()->awakeCount, engine::DestroyedObjectError);

  auto* replacement = engine::SceneObject::Create("replacement")->Add<Settings<2>>();
  EXPECT_EQ(Settings<2>::Instance().TryGet(), replacement);
  // A destroyed holder does not count as an existing instance, so replacing it gives no warning.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
}

TEST(UniqueInstance, RegistersWhenFirstActive) {
  engine::Runtime runtime;
  // The object starts inactive, and adding the component to it registers nothing until
  // SetActive(true).
  auto* holder = engine::SceneObject::Create("holder", nullptr, false);
  auto* settings = holder->Add<Settings<3>>();
  EXPECT_FALSE(Settings<3>::Instance().IsSet());
  holder->SetActive(true);
  EXPECT_EQ(Settings<3>::Instance().TryGet(), settings);
}

}  // namespace toolkit_tests
