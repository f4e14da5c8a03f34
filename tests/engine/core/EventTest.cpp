#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/BoundEvent.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

using Trace = std::vector<std::string>;

TEST(Event, ListenersRunInOrderWithTheirArguments) {
  engine::Event<int, const std::string&> event;
  Trace trace;
  EXPECT_FALSE(event.HasListeners());
  const engine::ListenerId a =
      event.Add([&](int n, const std::string& s) { trace.push_back("a" + std::to_string(n) + s); });
  event.Add([&](int n, const std::string& s) { trace.push_back("b" + std::to_string(n) + s); });
  EXPECT_NE(a, 0u);
  event.Invoke(1, "x");
  event.Remove(a);
  event.Remove(a);
  event.Remove(12345);
  event.Invoke(2, "y");
  EXPECT_EQ(trace, (Trace{"a1x", "b1x", "b2y"}));
  EXPECT_EQ(event.ListenerCount(), 1);
  event.Clear();
  EXPECT_FALSE(event.HasListeners());
  event.Invoke(3, "z");
  EXPECT_EQ(trace.size(), 3u);
}

// Each case changes the listener set from inside listener "b" of a, b, c; the first invocation
// walks the set as it was when it began, less those removed since.
TEST(Event, ChangesDuringAnInvocationApplyFromTheNext) {
  struct Case {
    const char* name;
    Trace first;
    Trace second;
  };
  const Case cases[] = {
      {"b removes itself", {"a", "b", "c"}, {"a", "c"}},
      {"b removes c", {"a", "b"}, {"a", "b"}},
      {"b removes a", {"a", "b", "c"}, {"b", "c"}},
      {"b adds d", {"a", "b", "c"}, {"a", "b", "c", "d"}},
      {"b clears", {"a", "b"}, {}},
      {"b clears and adds d", {"a", "b"}, {"d"}},
      {"b invokes again", {"a", "b", "a", "b", "c", "c"}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    engine::Event<> event;
    Trace trace;
    engine::ListenerId ids[3];
    bool acted = false;
    ids[0] = event.Add([&] { trace.push_back("a"); });
    ids[1] = event.Add([&] {
      trace.push_back("b");
      if (std::exchange(acted, true)) return;
      if (name == "b removes itself") event.Remove(ids[1]);
      if (name == "b removes c") event.Remove(ids[2]);
      if (name == "b removes a") event.Remove(ids[0]);
      if (name.starts_with("b clears")) event.Clear();
      if (name.ends_with("adds d")) event.Add([&] { trace.push_back("d"); });
      if (name == "b invokes again") event.Invoke();
    });
    ids[2] = event.Add([&] { trace.push_back("c"); });
    event.Invoke();
    EXPECT_EQ(trace, c.first);
    trace.clear();
    event.Invoke();
    EXPECT_EQ(trace, c.second);
  }
}

TEST(Event, ScopedListenerRemovesItselfWhenItGoes) {
  engine::Event<int> event;
  int sum = 0;
  {
    engine::ScopedListener<int> outer(event, [&](int n) { sum += n; });
    event.Invoke(1);
    engine::ScopedListener<int> moved;
    {
      engine::ScopedListener<int> inner(event, [&](int n) { sum += 10 * n; });
      moved = std::move(inner);
    }
    event.Invoke(2);  // the moved-from listener's end did not remove the moved one
    EXPECT_EQ(sum, 1 + 2 + 20);
    moved.Reset();
    event.Invoke(3);
    EXPECT_EQ(sum, 23 + 3);
    EXPECT_EQ(event.ListenerCount(), 1);
  }
  EXPECT_FALSE(event.HasListeners());

  // A scoped listener may go during the invocation that calls it.
  auto self = std::make_unique<engine::ScopedListener<int>>();
  *self = engine::ScopedListener<int>(event, [&](int) { self.reset(); });
  event.Invoke(0);
  EXPECT_EQ(self, nullptr);
  EXPECT_FALSE(event.HasListeners());
}

}  // namespace

namespace {

// Holds an event, as game components do; its listeners may destroy it.
template <class E>
class Announcer : public engine::Component {
 public:
  E said;
};

// A listener that destroys the event's owner at once ends the invocation there, safely (the
// listener that is running finishes; nothing later is called; nothing freed is touched).
template <class E>
void CheckOwnerDestroyedDuringInvoke(bool nested) {
  engine::Runtime runtime;
  engine::SceneObject* owner = engine::SceneObject::Create("owner");
  auto* announcer = owner->Add<Announcer<E>>();
  Trace trace;
  bool inner = false;
  announcer->said.Add([&, announcer](int n) {
    if (nested && !std::exchange(inner, true)) announcer->said.Invoke(n + 1);
    trace.push_back("first" + std::to_string(n));
  });
  announcer->said.Add([&, owner](int n) {
    trace.push_back("second" + std::to_string(n));
    engine::DestroyNow(owner);
    trace.push_back("still running");
  });
  announcer->said.Add([&](int n) { trace.push_back("third" + std::to_string(n)); });
  announcer->said.Invoke(1);
  EXPECT_EQ(trace, nested ? (Trace{"first2", "second2", "still running", "first1"})
                          : (Trace{"first1", "second1", "still running"}));
  EXPECT_EQ(runtime.GetScene().RootCount(), 0);
}

TEST(Event, AListenerMayDestroyTheEventsOwner) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "nested invocation" : "one invocation");
    CheckOwnerDestroyedDuringInvoke<engine::Event<int>>(nested);
    CheckOwnerDestroyedDuringInvoke<engine::BoundEvent<int>>(nested);
  }
}

}  // namespace
