/*
 * Checks how an animator chooses states, mixes clips, fires events and writes into a scene, and
 * how bad animation content is reported. The Animator tests build a Rig from controller JSON, set
 * parameters, step time with Advance or with runtime frames of 0.125 s, and read the result back
 * from the objects. In many of them the x position of the arm is the readout: clips hold or ramp
 * it through plain numbers, so a blend weight can be read off directly. The AnimatorContent tests
 * load fixture folders instead.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/assets/Validate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Group.h"
#include "engine/ui/Image.h"
#include "tests/engine/anim/AnimFixtures.h"

namespace {

using anim_test::Constant;
using anim_test::Ramp;
using anim_test::Rig;
using engine::Animator;

// A clip holding the arm's x at `x`.
std::string Hold(const std::string& name, float x, const std::string& path = "Arm") {
  // The doubled braces are fmt's escape for single ones in the JSON. The curve goes in as an
  // argument, which fmt does not parse again, so its own braces need no doubling.
  return fmt::format(
      R"({{"name": "{}", "length": 1, "curves": [{{"path": "{}", "property": "position.x", )"
      R"("curve": {}}}]}})",
      name, path, Constant(x));
}

}  // namespace

// Each case starts in Idle, sets some parameters, advances once, and checks both the state reached
// and which triggers are left. The triggers matter as much as the state: one that fired nothing
// has to stay set for a later frame.
TEST(Animator, TransitionsFireInOrderAndConsumeTheirTriggers) {
  Rig rig(R"({
    "parameters": [{"name": "Go", "kind": "trigger"}, {"name": "Jump", "kind": "trigger"},
                   {"name": "ready", "kind": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Idle", "transitions": [
        {"to": "A", "duration": 0, "conditions": [{"parameter": "Go"}, {"parameter": "ready"}]},
        {"to": "B", "duration": 0, "conditions": [{"parameter": "Go"}]}]},
      {"name": "A"}, {"name": "B"}],
      "anyState": [{"to": "Idle", "duration": 0, "conditions": [{"parameter": "Jump"}]}]}]
  })");
  Animator& a = *rig.animator;
  const int go = Animator::Hash("Go"), jump = Animator::Hash("Jump");
  const struct {
    bool ready, setGo, setJump;
    const char* state;
    bool goLeft, jumpLeft;
  } cases[] = {
      // The first transition that holds wins and consumes the trigger.
      {true, true, false, "A", false, false},
      // The first one fails without the bool: the second fires.
      {false, true, false, "B", false, false},
      // Transitions from any state come first; the other trigger waits, set.
      {true, true, true, "Idle", true, false},
      // Nothing set: nothing moves.
      {true, false, false, "Idle", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    a.SetTrigger(jump);
    a.Advance(0.1f);  // back to Idle from wherever the last case left it
    // The third case leaves Go set on purpose. Without this reset the fourth, which has ready true
    // and expects no movement, would go to A. The reset comes after the advance, in which Jump
    // wins over a leftover Go.
    a.ResetTrigger(go);
    ASSERT_EQ(a.CurrentStateName(0), "Idle");
    a.SetBool("ready", c.ready);
    if (c.setGo) a.SetTrigger(go);
    if (c.setJump) a.SetTrigger(jump);
    a.Advance(0.1f);
    EXPECT_EQ(a.CurrentStateName(0), c.state);
    EXPECT_EQ(a.IsTriggerSet(go), c.goLeft);
    EXPECT_EQ(a.IsTriggerSet(jump), c.jumpLeft);
  }
}

// Exit time and condition must both hold. The test first stops short of the exit time with the
// condition true, then passes it with the condition false, and only then lets both be true.
TEST(Animator, ExitTimeWaitsForTheStateToPlayThrough) {
  Rig rig(R"({
    "parameters": [{"name": "open", "kind": "bool", "value": 1}],
    "layers": [{"name": "Base", "states": [
      {"name": "Intro", "clip": "Intro", "transitions": [
        {"to": "Loop", "duration": 0, "exitTime": 1, "conditions": [{"parameter": "open"}]}]},
      {"name": "Loop"}]}],
    "clips": [{"name": "Intro", "length": 1, "loop": false}]
  })");
  Animator& a = *rig.animator;
  // Frames of 1/8 s: the state has played through after eight.
  for (int frame = 1; frame <= 7; ++frame) a.Advance(0.125f);
  // Seven frames make 0.875 s of a clip 1 s long, so the state has not played through, although
  // "open" is true from its default of 1.
  EXPECT_EQ(a.CurrentStateName(0), "Intro");
  EXPECT_FLOAT_EQ(a.NormalizedTime(0), 0.875f);
  a.SetBool("open", false);
  // These two frames take the elapsed time to 1 s and then past it, to 1.125 s, with the condition
  // off.
  a.Advance(0.125f);
  a.Advance(0.125f);
  EXPECT_EQ(a.CurrentStateName(0), "Intro") << "exit time alone is not enough";
  a.SetBool("open", true);
  // The exit time does not have to be crossed in the same frame as the condition comes true:
  // having passed it earlier is enough.
  a.Advance(0.125f);
  EXPECT_EQ(a.CurrentStateName(0), "Loop");
}

TEST(Animator, CrossFadeBlendsTheTwoStatesByElapsedTime) {
  Rig rig(R"({
    "parameters": [{"name": "Go", "kind": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "clip": "A", "transitions": [
        {"to": "B", "duration": 0.5, "conditions": [{"parameter": "Go"}]}]},
      {"name": "B", "clip": "B"}]}],
    "clips": [)" +
          Hold("A", 0) + "," + Hold("B", 10) + R"(]})");
  Animator& a = *rig.animator;
  a.Advance(0.125f);
  EXPECT_FLOAT_EQ(rig.X(rig.arm), 0.0f);
  a.SetTrigger("Go");
  a.Advance(0.125f);  // fires: B starts at weight 0
  EXPECT_TRUE(a.IsInTransition(0));
  // The fade lasts 0.5 s, so each frame of 0.125 s adds a quarter to the weight of B. A holds 0
  // and B holds 10, which gives 10 * 0.25 = 2.5 on the first frame and 10 on the fourth, where the
  // transition is over.
  const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f};
  for (float x : expected) {
    a.Advance(0.125f);
    EXPECT_FLOAT_EQ(rig.X(rig.arm), x);
  }
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(a.CurrentStateName(0), "B");
}

// Runs the same two clips once with an override layer and once with an additive one. The arm has a
// value in both layers, the hand only in the upper one, and the leg has one in both but is outside
// the mask, so each object tests a different rule.
TEST(Animator, LayersBlendOverTheBaseByWeightWithinTheirMasks) {
  // Base holds the arm at 2 and the leg at 1; the upper layer drives both but is masked to
  // the arm (and what is below it).
  const std::string base = R"({"name": "Base", "length": 1, "curves": [
      {"path": "Arm", "property": "position.x", "curve": )" +
                           Constant(2) + R"(},
      {"path": "Leg", "property": "position.x", "curve": )" +
                           Constant(1) + R"(}]})";
  const std::string upper = R"({"name": "Upper", "length": 1, "loop": false, "curves": [
      {"path": "Arm", "property": "position.x", "curve": )" +
                            Ramp(0, 0, 1, 6) + R"(},
      {"path": "Arm/Hand", "property": "position.x", "curve": )" +
                            Constant(4) + R"(},
      {"path": "Leg", "property": "position.x", "curve": )" +
                            Constant(9) + R"(}]})";
  const struct {
    const char* blending;
    float arm;  // at the clip's end, weight 0.5
  } cases[] = {
      {"override", 4.0f},  // halfway between 2 and 6
      {"additive", 5.0f},  // 2 plus half of the 6 gained since the clip's first key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blending);
    Rig rig(fmt::format(R"({{
      "layers": [
        {{"name": "Base", "states": [{{"name": "Base", "clip": "Base"}}]}},
        {{"name": "Upper", "weight": 0.5, "blending": "{}", "mask": ["Arm"],
          "states": [{{"name": "Upper", "clip": "Upper"}}]}}],
      "clips": [{}, {}]
    }})",
                        c.blending, base, upper));
    Animator& a = *rig.animator;
    ASSERT_EQ(a.LayerIndex("Upper"), 1);
    EXPECT_EQ(a.LayerIndex("Lower"), -1);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
    // One step to the end of the upper clip, which does not loop and so stays on its last key, 6.
    // Override gives 2 + (6 - 2) * 0.5 = 4; additive gives 2 + (6 - 0) * 0.5 = 5.
    a.Advance(1.0f);
    EXPECT_FLOAT_EQ(rig.X(rig.arm), c.arm);
    EXPECT_FLOAT_EQ(rig.X(rig.leg), 1.0f) << "the mask keeps the layer off the leg";
    // The hand has no base clip: the layer blends its value with the hand's rest value (0).
    EXPECT_FLOAT_EQ(rig.X(rig.hand), std::string(c.blending) == "override" ? 2.0f : 0.0f);

    // At weight 0 the layer has no effect in either mode, and the arm returns to the 2 of the
    // base.
    a.SetLayerWeight(1, 0.0f);
    a.Advance(0.1f);
    EXPECT_FLOAT_EQ(rig.X(rig.arm), 2.0f);
    a.SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1.0f) << "the base always weighs 1";
  }
}

// The thresholds are listed out of order, 1, 0, 3, so the blend has to find the neighbours by
// value and not by position in the list.
TEST(Animator, OneDimensionalBlendMixesNeighbouringClips) {
  Rig rig(R"({
    "parameters": [{"name": "speed", "kind": "float"}],
    "layers": [{"name": "Base", "states": [{"name": "Move", "blendParameter": "speed",
      "blend": [{"clip": "Run", "threshold": 1}, {"clip": "Walk", "threshold": 0},
                {"clip": "Dash", "threshold": 3}]}]}],
    "clips": [)" +
          Hold("Walk", 0) + "," + Hold("Run", 10) + "," + Hold("Dash", 30) + R"(]})");
  // Outside the thresholds the nearest clip plays alone: -1 gives Walk's 0 and 5 gives Dash's 30.
  // Between them the mix is linear: speed 2 lies halfway from Run at 1 to Dash at 3, so x is 10 +
  // (30 - 10) * 0.5 = 20.
  const struct {
    float speed, x;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {2, 20}, {5, 30}};
  for (const auto& c : cases) {
    rig.animator->SetFloat("speed", c.speed);
    rig.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(rig.X(rig.arm), c.x) << c.speed;
  }
}

// The clip lists Ping before Note although Note comes earlier in time, so the expected calls also
// show that events play by time. One method is named alone and the other with its component type;
// both reach the Gauge.
TEST(Animator, EventsFireOncePerPassEvenWhenAFrameJumpsOverThem) {
  Rig rig(R"({
    "layers": [{"name": "Base", "states": [{"name": "Loop", "clip": "Loop"}]}],
    "clips": [{"name": "Loop", "length": 1, "events": [
      {"time": 0.5, "method": "Ping"}, {"time": 0, "method": "Gauge.Note", "intArgument": 7}]}]
  })");
  auto& calls = rig.gauge->calls;
  Animator& a = *rig.animator;
  // The steps add up on one looping clip. The long one runs from 0.7 to 2.7 and so passes 1.0,
  // 1.5, 2.0 and 2.5: Note at each wrap to 0 and Ping at each half.
  const struct {
    float delta;
    std::vector<std::string> calls;  // added by this advance
  } steps[] = {
      {0.2f, {"Note 7"}},                            // entering plays the event at 0
      {0.2f, {}},                                    // 0.4
      {0.3f, {"Ping"}},                              // 0.7 jumps over 0.5
      {2.0f, {"Note 7", "Ping", "Note 7", "Ping"}},  // 2.7: two more passes
      {0.1f, {}},                                    // 2.8
  };
  for (const auto& step : steps) {
    calls.clear();
    a.Advance(step.delta);
    EXPECT_EQ(calls, step.calls) << step.delta;
  }
}

// The event sits exactly on the end of a clip that does not loop, and its method deactivates the
// object the animator is on, in the middle of that animator's own update.
TEST(Animator, AnEventCanSwitchTheAnimatorOffAndAHeldClipCallsItOnce) {
  Rig rig(R"({
    "layers": [{"name": "Base", "states": [{"name": "Hide", "clip": "Hide"}]}],
    "clips": [{"name": "Hide", "length": 0.5, "loop": false,
               "curves": [{"path": "Arm", "property": "position.x", "curve": )" +
          Ramp(0, 0, 0.5f, 1) + R"(}],
               "events": [{"time": 0.5, "method": "Hide"}]}]
  })");
  // Three frames reach 0.375 s, short of the event at 0.5.
  rig.runtime.RunFrames(3);
  EXPECT_TRUE(rig.gauge->calls.empty());
  rig.runtime.RunFrames(1);  // 0.5 s: the pose ends at 1, then the event hides the rig
  EXPECT_EQ(rig.gauge->calls, std::vector<std::string>{"Hide"});
  // The arm is at the last key's value although the rig was hidden in the same frame, so the pose
  // is written before the event is called.
  EXPECT_FLOAT_EQ(rig.X(rig.arm), 1.0f);
  EXPECT_FALSE(rig.root->ActiveSelf());
  // An animator on an inactive object leaves the system's count, so it costs no update until it is
  // activated again.
  EXPECT_EQ(rig.runtime.System<engine::AnimationSystem>().AnimatorCount(), 0);
  // The calls are not cleared here: the size of 1 below is the call from before, with none added
  // by the three frames after the rig comes back.
  rig.root->SetActive(true);
  rig.runtime.RunFrames(3);
  EXPECT_EQ(rig.gauge->calls.size(), 1u) << "a held clip past its end plays no event again";
}

// One clip drives each kind of target: component fields as Type.field, a shape weight, the active
// flag, and a transform's scale and rotation, the latter both as Euler angles and as a quaternion.
// An empty path means the object the animator is on.
TEST(Animator, ClipsDriveFieldsShapesAndActivity) {
  Rig rig(R"({
    "layers": [{"name": "Base", "states": [{"name": "Show", "clip": "Show"}]}],
    "clips": [{"name": "Show", "length": 1, "loop": false, "curves": [
      {"path": "", "property": "Gauge.level", "curve": )" +
          Ramp(0, 0, 1, 0.8f) + R"(},
      {"path": "", "property": "Gauge.lit", "curve": )" +
          Ramp(0, 0, 1, 1) + R"(},
      {"path": "", "property": "Gauge.tint.a", "curve": )" +
          Ramp(0, 1, 1, 0) + R"(},
      {"path": "Arm", "property": "shape.0", "curve": )" +
          Ramp(0, 0, 1, 150) + R"(},
      {"path": "Leg", "property": "active", "curve": )" +
          Ramp(0, 1, 1, 0) + R"(},
      {"path": "Arm/Hand", "property": "rotation.y", "curve": )" +
          Ramp(0, 0, 1, 90) + R"(},
      {"path": "Leg", "property": "scale.y", "curve": )" +
          Constant(2) + R"(},
      {"path": "Arm", "property": "quaternion.y", "curve": )" +
          Constant(0.70710678f) + R"(},
      {"path": "Arm", "property": "quaternion.w", "curve": )" +
          Constant(0.70710678f) + R"(}]}]
  })");
  auto* skin = rig.arm->Add<engine::SkinnedMesh>();
  // The mesh is added after Rig has set the controller; Rebind makes the animator look up its
  // targets again, so that the shape curve can reach it.
  rig.animator->Rebind();
  // The steps land at 0.25 s and 0.75 s. Level is 0.8 times the time, so 0.2 and 0.6; yaw is 90
  // times it, so 22.5 and 67.5. The shape would be 150 * 0.75 = 112.5 in the second step, which
  // the clamp cuts to 100. Flags are false at a curve value of 0.25 and true at 0.75, for the leg
  // as for lit.
  const struct {
    float delta, level;
    bool lit;
    float alpha, shape;
    bool legActive;
    float yaw;
  } steps[] = {
      {0.25f, 0.2f, false, 0.75f, 37.5f, true, 22.5f},
      {0.5f, 0.6f, true, 0.25f, 100.0f, false, 67.5f},
  };
  for (const auto& s : steps) {
    rig.animator->Advance(s.delta);
    EXPECT_FLOAT_EQ(rig.gauge->level, s.level);
    EXPECT_EQ(rig.gauge->lit, s.lit);
    EXPECT_FLOAT_EQ(rig.gauge->tint.w, s.alpha);
    EXPECT_FLOAT_EQ(rig.gauge->tint.x, 1.0f) << "the other channels keep their values";
    EXPECT_FLOAT_EQ(skin->ShapeWeight(0), s.shape) << "clamped to 100";
    EXPECT_EQ(rig.leg->ActiveSelf(), s.legActive);
    // Angles are compared with a tolerance, as they are read back from a rotation and not from the
    // number the curve gave.
    EXPECT_NEAR(rig.hand->GetTransform().LocalEuler().y, s.yaw, 1e-3f);
    EXPECT_FLOAT_EQ(rig.leg->GetTransform().LocalScale().y, 2.0f);
    // Only scale.y has a curve; the x of the same vector must keep its value of 1.
    EXPECT_FLOAT_EQ(rig.leg->GetTransform().LocalScale().x, 1.0f);
    // The arm's y and w are both 0.7071, the sine and cosine of 45 degrees, which is a turn of 90
    // degrees about y.
    EXPECT_NEAR(rig.arm->GetTransform().LocalEuler().y, 90.0f, 1e-3f) << "quaternion keys";
  }
}

// The ramp has slope 1, so the arm's x equals the seconds the animator has played, and every block
// of eight frames is worth 1 s. Each stage builds on the position the one before it left.
TEST(Animator, DisabledItFreezesAndUnscaledItRunsThroughAPause) {
  const std::string text = R"({
    "layers": [{"name": "Base", "states": [{"name": "Slide", "clip": "Slide"}]}],
    "clips": [{"name": "Slide", "length": 10, "loop": false, "curves": [
      {"path": "Arm", "property": "position.x", "curve": )" +
                           Ramp(0, 0, 10, 10) + R"(}]}]})";
  Rig rig(text);
  rig.runtime.RunFrames(8);
  EXPECT_FLOAT_EQ(rig.X(rig.arm), 1.0f);
  rig.animator->SetEnabled(false);
  // Moves the arm by hand to a value the clip never gives, so a single write by the disabled
  // animator would show.
  rig.arm->GetTransform().SetLocalPosition(engine::Vec3(-3, 0, 0));
  rig.runtime.RunFrames(8);
  EXPECT_FLOAT_EQ(rig.X(rig.arm), -3.0f) << "a disabled animator writes nothing";
  rig.animator->SetEnabled(true);
  rig.runtime.RunFrames(8);
  // The result is 2 and not 3: the second spent disabled does not count, and the -3 set by hand is
  // overwritten.
  EXPECT_FLOAT_EQ(rig.X(rig.arm), 2.0f) << "it goes on from where it stopped";

  rig.runtime.GetClock().scale = 0.0f;
  rig.runtime.RunFrames(8);
  EXPECT_FLOAT_EQ(rig.X(rig.arm), 2.0f) << "scaled time stands still";
  // The clock's scale is still 0 here, so the last second of movement can only come from unscaled
  // time.
  rig.animator->SetUnscaledTime(true);
  rig.runtime.RunFrames(8);
  EXPECT_FLOAT_EQ(rig.X(rig.arm), 3.0f);
}

TEST(Animator, ParametersAreListedInOrderAndReadByNameOrHash) {
  Rig rig(R"({
    "parameters": [{"name": "Show", "kind": "trigger"}, {"name": "walk", "kind": "bool"},
                   {"name": "speed", "kind": "float", "value": 1.5}, {"name": "lives", "kind": "int", "value": 3}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]
  })");
  Animator& a = *rig.animator;
  const auto params = a.Parameters();
  ASSERT_EQ(params.size(), 4u);
  const char* names[] = {"Show", "walk", "speed", "lives"};
  for (std::size_t i = 0; i < params.size(); ++i) {
    EXPECT_EQ(params[i].name, names[i]);
    EXPECT_EQ(params[i].hash, Animator::Hash(names[i]));
  }
  EXPECT_EQ(params[0].kind, engine::AnimatorParameterKind::TRIGGER);
  // Hashes tell upper from lower case, so a parameter must be spelled exactly as the controller
  // has it.
  EXPECT_NE(Animator::Hash("Show"), Animator::Hash("show"));
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 1.5f);
  EXPECT_EQ(a.GetInteger(Animator::Hash("lives")), 3);
  a.SetBool(Animator::Hash("walk"), true);
  EXPECT_TRUE(a.GetBool("walk"));

  engine::LogCapture log(true);
  // Setting an unknown parameter, or one of another kind, logs a warning and changes nothing: walk
  // is still true at the end, after the attempt to write a float to it. For the unknown one the
  // message gives the hash, not the name.
  a.SetBool("run", true);
  a.SetFloat("walk", 2.0f);
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Warning,
              fmt::format("Animator on 'Rig': no parameter with hash {}", Animator::Hash("run"))));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Animator on 'Rig': parameter 'walk' is a bool, not a float"));
  EXPECT_TRUE(a.GetBool("walk"));
}

// The bad animation content: controllers, the animators using them and a mesh file.
TEST(AnimatorContent, ValidationReportsEveryBadNameWithItsFileAndPointer) {
  // Problems are named by the file's path within this folder and a JSON pointer whose indexes
  // count from 0, so /parameters/1 is the second parameter.
  const std::vector<engine::Problem> problems =
      engine::ValidateAssets(PUFFBALL_TEST_FIXTURES "/anim_bad");
  const std::string text = engine::FormatProblems(problems);
  // An entry may span several literals that the compiler joins, so the comma after its last one
  // matters: without it two entries would merge into one that matches nothing.
  const char* expected[] = {
      "anim/Broken.animator.json: /parameters/1/kind: kind 'double' is not one of bool, "
      "trigger, float, int",
      "anim/Broken.animator.json: /clips/0/curves/0/curve/keys/1/time: key at 0.5 s comes after "
      "a key at 1 s; keys must be in time order",
      "anim/Broken.animator.json: /clips/0/curves/1/property: property 'posture' is not "
      "position, rotation, quaternion, scale, active, shape.N or a component field as "
      "Type.field",
      "anim/Broken.animator.json: /layers/0/states/1/clip: no clip 'Stroll'",
      "anim/Broken.animator.json: /layers/0/states/0/transitions/0/conditions/0/parameter: no "
      "parameter 'run'",
      "anim/Broken.animator.json: /layers/0/states/0/transitions/1/to: no state 'Run' in layer "
      "'Base'",
      "anim/Broken.animator.json: /layers/0/states/0/transitions/2/conditions/0/op: op "
      "'greater' does not apply to parameter 'walk' (true or false)",
      "meshes/Broken.asset.json: /: Mesh has 2 normals for 3 positions",
      "meshes/Broken.asset.json: /: Mesh index 2 is 7, past the last vertex",
      "templates/Bird.template.json: /components/0/controller: animated path 'Tail' is not "
      "below 'Bird'",
      "templates/Bird.template.json: /components/0/controller: clip 'Flap' calls 'Vanish', "
      "which no component of 'Bird' has",
      "templates/Bird.template.json: /components/0/controller: the mask of layer 'Base' names "
      "'Wing', which is not below 'Bird'",
  };
  // Looks for each line anywhere in the text, so the order of the reports is free. The count below
  // then rules out extra ones: a new mistake in the fixtures needs its own entry here.
  for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(problems.size(), std::size(expected)) << text;
}

// Content that fails validation still loads and runs: the animator skips what it cannot find and
// says so.
TEST(AnimatorContent, AtRunTimeMissingTargetsAreWarningsNamingTheObject) {
  engine::Runtime runtime;
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/anim_bad");
  database.SetLogProblems(false);
  engine::SceneObject* original = database.LoadTemplate("templates/Bird.template.json");
  ASSERT_NE(original, nullptr);
  // The capture starts after the template has loaded, so the count of two covers only cloning and
  // playing.
  engine::LogCapture log(true);
  engine::SceneObject* bird = engine::Clone(*original, nullptr);
  // Runs many frames so that a warning repeated on each of them would push the count past two.
  runtime.RunFrames(60);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Animator on 'Bird': animated path 'Tail' is not below 'Bird'"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Animator on 'Bird': clip 'Flap' calls 'Vanish', which no component of "
                      "'Bird' has"));
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2) << "warned once, at binding";
  EXPECT_TRUE(bird->ActiveSelf());
}

TEST(AnimatorContent, AFixtureTemplatePlaysItsControllerFile) {
  engine::Runtime runtime{engine::RuntimeOptions{0.125}};
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/anim");
  engine::SceneObject* original = database.LoadTemplate("templates/Puppet.template.json");
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(engine::FormatProblems(database.Problems()), "");
  engine::SceneObject* puppet = engine::Clone(*original, nullptr);
  auto* animator = puppet->Get<Animator>();
  auto* hand = puppet->FindChild("Hand");
  animator->SetBool("wave", true);
  // The layer is looked up by name, so the test does not depend on its position in the controller
  // file.
  animator->SetLayerWeight(animator->LayerIndex("Puff"), 1.0f);
  runtime.RunFrames(4);  // the cross-fade has ended: the wave plays
  EXPECT_EQ(animator->CurrentStateName(0), "Wave");
  EXPECT_FALSE(animator->IsInTransition(0));
  // Halfway through the puff, eased in and out.
  EXPECT_FLOAT_EQ(hand->Get<engine::SkinnedMesh>()->ShapeWeight(0), 50.0f);
  animator->SetTrigger("Hide");
  runtime.RunFrames(3);
  EXPECT_EQ(animator->CurrentStateName(0), "Hidden");
  // Ping has been called once in all seven frames, those of the wave included.
  EXPECT_EQ(puppet->Get<anim_test::Gauge>()->calls, std::vector<std::string>{"Ping"});
}

// The second curve names the field by Visual, while the component on the arm is an Image: a
// property may use the base type's name. The suffix g picks the second channel, read here as y.
TEST(Animator, AScreenFadesThroughItsGroupAlphaAndVisualColour) {
  Rig rig(R"({
    "layers": [{"name": "Base", "states": [{"name": "Fade", "clip": "Fade"}]}],
    "clips": [{"name": "Fade", "length": 1, "loop": false, "curves": [
      {"path": "", "property": "Group.alpha", "curve": )" +
          Ramp(0, 1, 1, 0) + R"(},
      {"path": "Arm", "property": "Visual.color.g", "curve": )" +
          Ramp(0, 1, 1, 0.5f) + R"(}]}]
  })");
  auto* group = rig.root->Add<engine::ui::Group>();
  auto* image = rig.arm->Add<engine::ui::Image>();
  rig.animator->Advance(0.5f);
  // Halfway through, alpha is 1 - 0.5 = 0.5 and green is halfway from 1 to 0.5, so 0.75. Red has
  // no curve and stays at 1.
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(image->color.y, 0.75f);
  EXPECT_FLOAT_EQ(image->color.x, 1.0f);
}
