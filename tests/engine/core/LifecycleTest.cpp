/*
 * Records the lifecycle calls components get and compares them, in order, with expected lists
 * while objects are activated, enabled, reparented, added to and destroyed. World and Siblings
 * build small trees under an inactive parent, whose CallRecorders all write to one log; a test
 * acts on the tree, then compares the log with text split by Calls. Hooks set with On let a test
 * act from inside a call, in the middle of a frame or a tree walk. Further tests cover exceptions
 * thrown by components and who may make the calls.
 */
#include "engine/core/Lifecycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/CallRecorder.h"

namespace {

using engine::SceneObject;
using testutil::CallLog;
using testutil::CallRecorder;
using testutil::Calls;

// P (inactive at first) with children C, which holds G, and D, whose own flag is off; each
// holds one recorder named after it in lower case. Nothing has been called yet.
struct World {
  World() {
    runtime.GetClock().stepLength = 1000.0f;  // no physics steps: frames show frame calls only
    // The last argument is the object's own active flag. With P inactive, the children and
    // recorders added below get no calls until a test activates P.
    P = SceneObject::Create("P", nullptr, false);
    C = SceneObject::Create("C", P);
    G = SceneObject::Create("G", C);
    D = SceneObject::Create("D", P, false);
    p = P->Add<CallRecorder>(log, "p");
    c = C->Add<CallRecorder>(log, "c");
    g = G->Add<CallRecorder>(log, "g");
    d = D->Add<CallRecorder>(log, "d");
  }
  // Moves the log out and leaves it empty, so each check sees only the calls made since the one
  // before.
  CallLog Take() { return std::exchange(log, {}); }
  // Counts whole entries and, unlike Take, leaves the log as it is.
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }

  CallLog log;  // before the runtime: teardown still writes to it
  engine::Runtime runtime;
  // Plain pointers to objects in the runtime's scene. Once a test has destroyed one, its pointer
  // must not be used again; tests that need to ask afterwards hold a Ref.
  SceneObject *P, *C, *G, *D;
  CallRecorder *p, *c, *g, *d;
};

// One action and the calls it must cause, in order; an empty string means that it must cause none.
struct Step {
  std::function<void(World&)> act;
  std::string expected;
};

// The steps share one World, so each starts from the state the one before left behind.
struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

TEST(Lifecycle, CallsFollowActivationEnablingAndDestruction) {
  const auto frame = [](World& w) { w.runtime.Frame(); };
  const auto pOn = [](World& w) { w.P->SetActive(true); };
  const auto pOff = [](World& w) { w.P->SetActive(false); };
  // Each component's OnCreate is followed at once by its OnEnabled, before the walk goes on to the
  // child. D is missing because its own flag is off.
  const std::string created =
      "p.OnCreate p.OnEnabled c.OnCreate c.OnEnabled g.OnCreate g.OnEnabled";
  // Activation and deactivation run parents first, but frame calls follow the order of enabling:
  // once c is switched on after p and g, it comes last in every round. Destruction finishes all
  // OnDisabled calls of the tree before the first OnDestroyed. Reparenting makes calls only where
  // the active state changes, so moving the active D under the active C makes none.
  const Scenario scenarios[] = {
      {"activation reaches active children, parents first",
       {{pOn, created},
        {pOff, "p.OnDisabled c.OnDisabled g.OnDisabled"},
        {pOn, "p.OnEnabled c.OnEnabled g.OnEnabled"},
        {[](World& w) { w.D->SetActive(true); }, "d.OnCreate d.OnEnabled"}}},
      {"an inactive child keeps its components out",
       {{[](World& w) { w.C->SetActive(false); }, ""},
        {pOn, "p.OnCreate p.OnEnabled"},
        {[](World& w) { w.C->SetActive(true); }, "c.OnCreate c.OnEnabled g.OnCreate g.OnEnabled"},
        {[](World& w) { w.C->SetActive(false); }, "c.OnDisabled g.OnDisabled"},
        {pOff, "p.OnDisabled"},
        {[](World& w) { w.C->SetActive(true); }, ""},
        {pOn, "p.OnEnabled c.OnEnabled g.OnEnabled"}}},
      {"a disabled component is created, not enabled, and gets no frame calls",
       {{[](World& w) { w.c->SetEnabled(false); }, ""},
        {pOn, "p.OnCreate p.OnEnabled c.OnCreate g.OnCreate g.OnEnabled"},
        {frame, "p.OnStart g.OnStart p.OnFrame g.OnFrame p.OnAfterFrame g.OnAfterFrame"},
        {[](World& w) { w.c->SetEnabled(true); }, "c.OnEnabled"},
        {frame,
         "c.OnStart p.OnFrame g.OnFrame c.OnFrame p.OnAfterFrame g.OnAfterFrame "
         "c.OnAfterFrame"},
        {[](World& w) { w.c->SetEnabled(false); }, "c.OnDisabled"},
        {frame, "p.OnFrame g.OnFrame p.OnAfterFrame g.OnAfterFrame"},
        {pOff, "p.OnDisabled g.OnDisabled"},
        {[](World& w) { w.c->SetEnabled(true); }, ""},
        {pOn, "p.OnEnabled c.OnEnabled g.OnEnabled"}}},
      {"OnStart comes once, before the first OnFrame, across deactivation",
       {{pOn, created},
        {pOff, "p.OnDisabled c.OnDisabled g.OnDisabled"},
        {frame, ""},
        {pOn, "p.OnEnabled c.OnEnabled g.OnEnabled"},
        {frame,
         "p.OnStart c.OnStart g.OnStart p.OnFrame c.OnFrame g.OnFrame p.OnAfterFrame "
         "c.OnAfterFrame g.OnAfterFrame"},
        {[](World& w) {
           // Off and on again before the frame: the components are disabled and enabled once more,
           // but OnCreate and OnStart do not come a second time.
           w.P->SetActive(false);
           w.P->SetActive(true);
           w.runtime.Frame();
         },
         "p.OnDisabled c.OnDisabled g.OnDisabled p.OnEnabled c.OnEnabled g.OnEnabled p.OnFrame "
         "c.OnFrame g.OnFrame p.OnAfterFrame c.OnAfterFrame g.OnAfterFrame"}}},
      {"reparenting follows the new parent's state",
       {{pOn, created},
        {[](World& w) { w.G->SetParent(w.D); }, "g.OnDisabled"},
        {[](World& w) { w.D->SetActive(true); }, "d.OnCreate d.OnEnabled g.OnEnabled"},
        {[](World& w) { w.D->SetParent(w.C, false); }, ""},
        {[](World& w) { w.C->SetActive(false); }, "c.OnDisabled d.OnDisabled g.OnDisabled"}}},
      {"adding to an active object creates and enables at once",
       {{pOn, created},
        {[](World& w) { w.C->Add<CallRecorder>(w.log, "x"); }, "x.OnCreate x.OnEnabled"},
        {[](World& w) { w.D->Add<CallRecorder>(w.log, "y"); }, ""},
        {frame,
         "p.OnStart c.OnStart g.OnStart x.OnStart p.OnFrame c.OnFrame g.OnFrame x.OnFrame "
         "p.OnAfterFrame c.OnAfterFrame g.OnAfterFrame x.OnAfterFrame"}}},
      {"a component added during OnFrame starts before its first per-frame call",
       {{pOn, created},
        {frame,
         "p.OnStart c.OnStart g.OnStart p.OnFrame c.OnFrame g.OnFrame p.OnAfterFrame "
         "c.OnAfterFrame g.OnAfterFrame"},
        {[](World& w) {
           // The hook stays set and would run on every later frame; std::exchange returns the old
           // flag, so only the first call adds x. Added in the middle of the OnFrame round, x is
           // created and enabled at once, is started after that round, and gets its first OnFrame
           // in the next frame.
           w.p->On("OnFrame", [&w, done = false]() mutable {
             if (!std::exchange(done, true)) w.C->Add<CallRecorder>(w.log, "x");
           });
           w.runtime.Frame();
         },
         "p.OnFrame x.OnCreate x.OnEnabled c.OnFrame g.OnFrame x.OnStart p.OnAfterFrame "
         "c.OnAfterFrame g.OnAfterFrame x.OnAfterFrame"},
        {frame,
         "p.OnFrame c.OnFrame g.OnFrame x.OnFrame p.OnAfterFrame c.OnAfterFrame "
         "g.OnAfterFrame x.OnAfterFrame"}}},
      {"destroying an object disables, then destroys, created components only",
       {{pOn, created},
        {[](World& w) { engine::DestroyNow(w.C); },
         "c.OnDisabled g.OnDisabled c.OnDestroyed g.OnDestroyed"},
        {[](World& w) { engine::DestroyNow(w.P); }, "p.OnDisabled p.OnDestroyed"}}},
      {"destroying components",
       {{pOn, created},
        {[](World& w) { engine::DestroyNow(w.c); }, "c.OnDisabled c.OnDestroyed"},
        {[](World& w) { w.g->SetEnabled(false); }, "g.OnDisabled"},
        {[](World& w) { engine::DestroyNow(w.g); }, "g.OnDestroyed"},
        {[](World& w) { engine::DestroyNow(w.d); }, ""},
        {[](World& w) { EXPECT_EQ(w.C->ComponentCount(), 1); }, ""},
        {pOff, "p.OnDisabled"}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // A fresh World for each scenario, so no flags, hooks or destroyed objects carry over.
    World w;
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      scenario.steps[i].act(w);
      // Take also runs when the comparison fails, so one wrong step does not spill its calls into
      // the next.
      EXPECT_EQ(w.Take(), Calls(scenario.steps[i].expected)) << "step " << i;
    }
  }
}

TEST(Lifecycle, AComponentAddedInAStepStartsBeforeTheNextStep) {
  World w;
  // 1/60 s is about 0.0167, which holds three whole steps of 0.005 s.
  w.runtime.GetClock().stepLength = 0.005f;  // three steps in a 1/60 s frame
  w.P->SetActive(true);
  // p adds x during the first of the three steps, so x must be started before the second and see
  // two steps, then the frame's own calls.
  w.p->On("OnStep", [&w, done = false]() mutable {
    if (!std::exchange(done, true)) w.C->Add<CallRecorder>(w.log, "x");
  });
  w.runtime.Frame();
  CallLog x;
  // The other recorders write to the same log; only x's entries matter here.
  std::copy_if(w.log.begin(), w.log.end(), std::back_inserter(x),
               [](const std::string& e) { return e.starts_with("x."); });
  EXPECT_EQ(x, Calls("x.OnCreate x.OnEnabled x.OnStart x.OnStep x.OnStep x.OnFrame "
                     "x.OnAfterFrame"));
}

// Destroy only marks the object. C and its child G still get the rest of the frame's calls, and
// the whole tree under C is disabled and destroyed once the last OnAfterFrame is done.
TEST(Lifecycle, DestroyDuringAFrameTakesEffectAtItsEnd) {
  World w;
  w.P->SetActive(true);
  w.runtime.Frame();
  // Drops the calls from creation and start, so the next check holds one frame alone.
  w.Take();
  // Refs can be asked about a target after it is gone, which the plain pointers in World cannot.
  engine::Ref<SceneObject> refC(w.C);
  engine::Ref<CallRecorder> refG(w.g);
  bool answered = false;
  w.p->On("OnFrame", [&, done = false]() mutable {
    if (!std::exchange(done, true)) engine::Destroy(w.C);
  });
  // Runs after Destroy was called but before the frame ends, when both refs must still answer and
  // C must already be marked.
  w.g->On("OnAfterFrame", [&] { answered = refC && refG && w.C->IsMarkedForDestruction(); });

  w.runtime.Frame();
  EXPECT_EQ(w.Take(),
            Calls("p.OnFrame c.OnFrame g.OnFrame p.OnAfterFrame c.OnAfterFrame "
                  "g.OnAfterFrame c.OnDisabled g.OnDisabled c.OnDestroyed g.OnDestroyed"));
  EXPECT_TRUE(answered);
  EXPECT_FALSE(refC);
  // A ref whose target was destroyed tests false but still counts as set, which tells it from one
  // that never had a target.
  EXPECT_TRUE(refC.IsSet());
  EXPECT_TRUE(refG.IsDestroyed());
  // Only D is left under P.
  EXPECT_EQ(w.P->ChildCount(), 1);
  try {
    (void)refG->Tag();
    ADD_FAILURE() << "no error for a destroyed target";
  } catch (const engine::DestroyedObjectError& e) {
    // The error still knows the name of the object that held the component, though the object
    // itself is gone.
    EXPECT_EQ(e.ObjectName(), "G");
    EXPECT_THAT(e.what(), ::testing::HasSubstr("'G'"));
  }
  w.runtime.Frame();
  EXPECT_EQ(w.Take(), Calls("p.OnFrame p.OnAfterFrame"));
}

TEST(Lifecycle, DestroyingTwiceDestroysOnce) {
  // Ways in which destruction requests overlap: the same object twice, a component together with
  // its object and a component of the child, a pending request overtaken by DestroyNow, and
  // requests made from inside the callbacks of the destruction itself. In each, c and g must be
  // disabled or destroyed once only.
  const std::function<void(World&)> twice[] = {
      [](World& w) {
        engine::Destroy(w.C);
        engine::Destroy(w.C);
      },
      [](World& w) {
        engine::Destroy(w.c);
        engine::Destroy(w.C);
        engine::Destroy(w.g);
      },
      [](World& w) {
        engine::Destroy(w.C);
        // Destroys C at once while it is still waiting for the end of the frame, so the waiting
        // request must find nothing left to do.
        engine::DestroyNow(w.C);
      },
      [](World& w) {
        // Hooks run after their call is logged, so both of these ask for C again while it is
        // already on its way out.
        w.c->On("OnDisabled", [&w] { engine::Destroy(w.C); });
        w.c->On("OnDestroyed", [&w] { engine::DestroyNow(w.C); });
        engine::Destroy(w.C);
      },
  };
  for (std::size_t i = 0; i < std::size(twice); ++i) {
    SCOPED_TRACE(i);
    World w;
    w.P->SetActive(true);
    w.p->On("OnFrame", [&w, &act = twice[i], done = false]() mutable {
      if (!std::exchange(done, true)) act(w);
    });
    // The second frame would show a request left over from the first.
    w.runtime.RunFrames(2);
    EXPECT_EQ(w.Count("c.OnDestroyed"), 1);
    EXPECT_EQ(w.Count("g.OnDestroyed"), 1);
    EXPECT_EQ(w.Count("c.OnDisabled"), 1);
    EXPECT_EQ(w.P->ChildCount(), 1);
  }
}

// What callbacks do to an object while it is being destroyed must neither start components
// that are about to go nor leave the runtime calling freed ones.
TEST(Lifecycle, ChangesDuringDestructionStayInside) {
  // `call` is the callback of c in which `act` runs, and `refused` says whether the change is
  // turned down with a logged error.
  struct Case {
    const char* name;
    const char* call;
    std::function<void(World&, SceneObject*)> act;
    bool refused;
  };
  const Case cases[] = {
      {"component added in OnDestroyed", "OnDestroyed",
       [](World& w, SceneObject*) { w.C->Add<CallRecorder>(w.log, "late"); }, false},
      {"component added in OnDisabled", "OnDisabled",
       [](World& w, SceneObject*) { w.C->Add<CallRecorder>(w.log, "late"); }, false},
      {"child made in OnDisabled", "OnDisabled",
       [](World& w, SceneObject*) {
         SceneObject::Create("spawn", w.C)->Add<CallRecorder>(w.log, "late");
       },
       false},
      {"child moved out in OnDestroyed", "OnDestroyed",
       [](World& w, SceneObject*) { w.G->SetParent(nullptr); }, true},
      {"child moved out in OnDisabled", "OnDisabled",
       [](World& w, SceneObject*) { w.G->SetParent(nullptr); }, true},
      {"object moved in in OnDisabled", "OnDisabled",
       [](World& w, SceneObject* outsider) { outsider->SetParent(w.C); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture capture(true);
    World w;
    // A second root outside the tree being destroyed. It is active from the start, so it is
    // enabled before P's tree, and the last case tries to move it into C.
    SceneObject* outsider = SceneObject::Create("O");
    outsider->Add<CallRecorder>(w.log, "o");
    w.P->SetActive(true);
    w.runtime.Frame();
    w.Take();
    w.c->On(c.call, [&w, &c, outsider] { c.act(w, outsider); });
    // Called between frames, so the first of the three frames still calls c and g and destroys
    // them at its end; the other two show that just o and p are left. No entry for "late" may
    // appear, since components added to a dying object are never created.
    engine::Destroy(w.C);
    w.runtime.RunFrames(3);
    // The outsider was enabled first, so it comes first in every list.
    EXPECT_EQ(w.Take(), Calls("o.OnFrame p.OnFrame c.OnFrame g.OnFrame o.OnAfterFrame "
                              "p.OnAfterFrame c.OnAfterFrame g.OnAfterFrame c.OnDisabled "
                              "g.OnDisabled c.OnDestroyed g.OnDestroyed o.OnFrame p.OnFrame "
                              "o.OnAfterFrame p.OnAfterFrame o.OnFrame p.OnFrame o.OnAfterFrame "
                              "p.OnAfterFrame"));
    // Moving an object out of or into a dying tree logs one error. Adding a component or a child
    // to it is accepted quietly, and the addition goes down with the tree.
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), c.refused ? 1 : 0);
    // P and O: neither G nor the spawned child has become a root, and O has not been drawn into C.
    EXPECT_EQ(w.runtime.GetScene().RootCount(), 2);
    EXPECT_EQ(w.P->ChildCount(), 1);
  }
}

// Throws a std::exception in one call and an int in the other, to cover an error with a message
// and one without.
class Thrower : public engine::Component {
 public:
  void OnFrame() override { throw std::runtime_error("boom"); }
  void OnAfterFrame() override { throw 42; }
};

TEST(Lifecycle, AnExceptionIsLoggedAndTheFrameGoesOn) {
  engine::LogCapture capture(true);
  World w;
  // Added to P next to p, so it is called before c and g, whose calls must still arrive after each
  // throw.
  auto* thrower = w.P->Add<Thrower>();
  w.P->SetActive(true);
  w.runtime.Frame();
  EXPECT_EQ(w.Take(), Calls(std::string("p.OnCreate p.OnEnabled c.OnCreate c.OnEnabled g.OnCreate "
                                        "g.OnEnabled p.OnStart c.OnStart g.OnStart p.OnFrame "
                                        "c.OnFrame g.OnFrame p.OnAfterFrame c.OnAfterFrame "
                                        "g.OnAfterFrame")));
  // ASSERT, because the loop below reads the first two records by index.
  ASSERT_EQ(capture.CountLevel(engine::LogLevel::Error), 2);
  const std::string type = thrower->TypeName();
  // Both records must carry the object's name as context and give the component type, the call,
  // the reason and the object in the text. For the int there is no message to quote, so "unknown
  // exception" stands in.
  for (const auto& [record, call, what] :
       {std::tuple(capture.Records()[0], "OnFrame", "boom"),
        std::tuple(capture.Records()[1], "OnAfterFrame", "unknown exception")}) {
    EXPECT_EQ(record.level, engine::LogLevel::Error);
    EXPECT_EQ(record.context, "P");
    EXPECT_THAT(record.text, ::testing::HasSubstr(type));
    EXPECT_THAT(record.text, ::testing::HasSubstr(call));
    EXPECT_THAT(record.text, ::testing::HasSubstr(what));
    EXPECT_THAT(record.text, ::testing::HasSubstr("'P'"));
  }
}

}  // namespace

namespace {

// P (inactive at first) with three children A, B, C; each object holds a recorder named after
// it in lower case.
struct Siblings {
  Siblings() {
    // As in World, a step too long to come due, so that frames show frame calls only.
    runtime.GetClock().stepLength = 1000.0f;
    P = SceneObject::Create("P", nullptr, false);
    for (const char* tag : {"a", "b", "c"}) {
      // The object takes the upper-case form of its recorder's tag: "a" belongs to "A".
      SceneObject* child = SceneObject::Create(std::string(1, char(std::toupper(*tag))), P);
      kids.push_back(child);
      recorders.push_back(child->Add<CallRecorder>(log, tag));
    }
  }
  CallLog log;
  engine::Runtime runtime;
  SceneObject* P;
  // kids and recorders share their indices: 0 is A, 1 is B, 2 is C.
  std::vector<SceneObject*> kids;
  std::vector<CallRecorder*> recorders;
};

// Whatever a callback does to the tree while an activation or a deactivation walks it, every
// object ends in the state its flags say, each call made once, and only active components get
// per-frame calls.
TEST(Lifecycle, WalksHoldWhenCallbacksChangeTheTree) {
  struct Case {
    const char* name;
    bool deactivate;   // walk a deactivation of P (after activating it) instead of an activation
    int hookOn;        // the child whose call acts
    const char* call;  // OnEnabled or OnDisabled
    std::function<void(Siblings&)> act;
    const char* expected;
  };
  // Calls depend on the state at the moment the walk reaches an object. When A deactivates P, the
  // walk ends with a disabled again and b and c never created. When B moves A to the root during a
  // deactivation, A is already disabled but its own flag is on, so it is enabled again at once.
  // When A moves C there before its turn, C stays active and gets no call.
  const Case cases[] = {
      {"A moves B to the root", false, 0, "OnEnabled",
       [](Siblings& s) { s.kids[1]->SetParent(nullptr); },
       "a.OnCreate a.OnEnabled b.OnCreate b.OnEnabled c.OnCreate c.OnEnabled"},
      {"B moves A away", false, 1, "OnEnabled", [](Siblings& s) { s.kids[0]->SetParent(nullptr); },
       "a.OnCreate a.OnEnabled b.OnCreate b.OnEnabled c.OnCreate c.OnEnabled"},
      {"B destroys A at once", false, 1, "OnEnabled",
       [](Siblings& s) { engine::DestroyNow(s.kids[0]); },
       "a.OnCreate a.OnEnabled b.OnCreate b.OnEnabled a.OnDisabled a.OnDestroyed c.OnCreate "
       "c.OnEnabled"},
      {"A destroys B at once", false, 0, "OnEnabled",
       [](Siblings& s) { engine::DestroyNow(s.kids[1]); },
       "a.OnCreate a.OnEnabled c.OnCreate c.OnEnabled"},
      {"A moves C first", false, 0, "OnEnabled", [](Siblings& s) { s.kids[2]->SetSiblingIndex(0); },
       "a.OnCreate a.OnEnabled b.OnCreate b.OnEnabled c.OnCreate c.OnEnabled"},
      {"A deactivates B", false, 0, "OnEnabled", [](Siblings& s) { s.kids[1]->SetActive(false); },
       "a.OnCreate a.OnEnabled c.OnCreate c.OnEnabled"},
      {"A deactivates P", false, 0, "OnEnabled", [](Siblings& s) { s.P->SetActive(false); },
       "a.OnCreate a.OnEnabled a.OnDisabled"},
      {"B moves A away while going", true, 1, "OnDisabled",
       [](Siblings& s) { s.kids[0]->SetParent(nullptr); },
       "a.OnDisabled b.OnDisabled a.OnEnabled c.OnDisabled"},
      {"B destroys C at once while going", true, 1, "OnDisabled",
       [](Siblings& s) { engine::DestroyNow(s.kids[2]); },
       "a.OnDisabled b.OnDisabled c.OnDisabled c.OnDestroyed"},
      {"A moves C to the root while going", true, 0, "OnDisabled",
       [](Siblings& s) { s.kids[2]->SetParent(nullptr); }, "a.OnDisabled b.OnDisabled"},
      {"A activates P again", true, 0, "OnDisabled", [](Siblings& s) { s.P->SetActive(true); },
       "a.OnDisabled a.OnEnabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Siblings s;
    // Activated before the hook is set and with the log cleared, so that only the deactivation is
    // tested.
    if (c.deactivate) {
      s.P->SetActive(true);
      s.log.clear();
    }
    // Acts on the first matching call only.
    s.recorders[c.hookOn]->On(c.call, [&s, &c, done = false]() mutable {
      if (!std::exchange(done, true)) c.act(s);
    });
    // Taken before the walk, since some cases destroy a recorder and leave its plain pointer
    // dangling; the check below needs to ask which ones are left.
    const std::vector<engine::Ref<CallRecorder>> alive(s.recorders.begin(), s.recorders.end());
    s.P->SetActive(!c.deactivate);
    EXPECT_EQ(s.log, Calls(c.expected));

    // Per-frame calls reach exactly the components that are active and enabled.
    s.log.clear();
    s.runtime.Frame();
    for (std::size_t i = 0; i < s.kids.size(); ++i) {
      const engine::Ref<CallRecorder>& recorder = alive[i];
      // The tag at the same index, so 1 gives "b.OnFrame".
      const std::string frameCall = std::string(1, "abc"[i]) + ".OnFrame";
      const bool framed = std::count(s.log.begin(), s.log.end(), frameCall) == 1;
      // A destroyed recorder's ref is false, which ends the condition before it is used, and its
      // frame call must then be absent too.
      EXPECT_EQ(framed, recorder && recorder->ActiveAndEnabled()) << frameCall;
    }
  }
}

}  // namespace

namespace {

// The lifecycle calls are the runtime's to make: code holding a component cannot make them.
template <class C>
constexpr bool kCallableFromOutside[] = {requires(C& c){c.OnCreate();
}  // namespace
, requires(C& c) {
  c.OnEnabled();
}
, requires(C& c) {
  c.OnStart();
}
, requires(C& c) {
  c.OnStep();
}
, requires(C& c) {
  c.OnFrame();
}
, requires(C& c) {
  c.OnAfterFrame();
}
, requires(C& c) {
  c.OnDisabled();
}
, requires(C& c) {
  c.OnDestroyed();
}
,
}
;

// Overrides kept out of the public part are still found and called.
class QuietFramer : public engine::Component {
 public:
  // Public counters, so that the test can read what the protected overrides did.
  int frames = 0;
  int starts = 0;

 protected:
  void OnStart() override { ++starts; }
  void OnFrame() override { ++frames; }
};

TEST(Lifecycle, CallsAreForTheRuntimeOnly) {
  // Each entry is true if that call compiles from outside the class, so false means that access is
  // denied.
  for (bool callable : kCallableFromOutside<engine::Component>) EXPECT_FALSE(callable);
  for (bool callable : kCallableFromOutside<QuietFramer>) EXPECT_FALSE(callable);
  engine::Runtime runtime;
  auto* framer = SceneObject::Create()->Add<QuietFramer>();
  // C++ checks access against the type a call is made through, not the override that runs, so the
  // runtime reaches these protected overrides through Component. Two frames give one start and two
  // frame calls.
  runtime.RunFrames(2);
  EXPECT_EQ(framer->starts, 1);
  EXPECT_EQ(framer->frames, 2);
}

}  // namespace
