#pragma once

#include <string>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/math/Curve.h"

namespace engine {

// The authored form of a `*.animator.json` file, read through the field tables (unknown
// members and wrong types are reported with their JSON pointers). AnimatorController compiles
// it into indices and checks the names.

/// A parameter: "name", "kind" (bool, trigger, float, int) and its starting "value".
struct AnimatorParameterDesc {
  std::string name;
  std::string kind = "bool";
  float value = 0.0f;
};

/// A condition on a parameter: "op" is true / false (bools; a trigger needs none), greater,
/// less, equals or notEquals (floats and ints, against "value").
struct AnimatorConditionDesc {
  std::string parameter;
  std::string op;
  float value = 0.0f;
};

/// A transition to the state "to" when every condition holds (and, with "exitTime" 0 or more,
/// once the state has played that many times its length), cross-fading over "duration" s.
struct AnimatorTransitionDesc {
  std::string to;
  float duration = 0.1f;
  float exitTime = -1.0f;
  std::vector<AnimatorConditionDesc> conditions;
};

/// One clip of a 1-D blend, placed at "threshold" on the blend parameter.
struct AnimatorMotionDesc {
  std::string clip;
  float threshold = 0.0f;
};

/// A state: a "clip", or a 1-D "blend" of clips on the float "blendParameter"; "speed" scales
/// its playback.
struct AnimatorStateDesc {
  std::string name;
  std::string clip;
  std::string blendParameter;
  std::vector<AnimatorMotionDesc> blend;
  float speed = 1.0f;
  std::vector<AnimatorTransitionDesc> transitions;
};

/// A layer: its states, the state it starts in ("defaultState", else the first), transitions
/// from any state, its "weight" (0–1), "blending" override or additive, and a "mask" of the
/// object paths it may drive (empty: all).
struct AnimatorLayerDesc {
  std::string name;
  float weight = 1.0f;
  std::string blending = "override";
  std::vector<std::string> mask;
  std::string defaultState;
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorTransitionDesc> anyState;
};

/// A curve on one property of the object at "path" below the animator ("" is the animator's
/// own object). Properties: position.x|y|z, rotation.x|y|z (Euler degrees),
/// quaternion.x|y|z|w, scale.x|y|z, active, shape.N (blend-shape weight, 0–100), or
/// Type.field[.x|y|z|w|r|g|b|a] for a bool, float or vector (colour) field of a component.
struct AnimatorCurveDesc {
  std::string path;
  std::string property;
  Curve curve;
};

/// At "time" s into the clip, call "method" (optionally "Type.Method") on a component of the
/// animator's own object; the argument of the method's kind is passed.
struct AnimatorEventDesc {
  float time = 0.0f;
  std::string method;
  bool boolArgument = false;
  int intArgument = 0;
  float floatArgument = 0.0f;
  std::string stringArgument;
};

/// A clip: curves and events over "length" s (0: the last key's time), looped or held.
struct AnimatorClipDesc {
  std::string name;
  float length = 0.0f;
  bool loop = true;
  std::vector<AnimatorCurveDesc> curves;
  std::vector<AnimatorEventDesc> events;
};

/// A whole controller file.
struct AnimatorControllerDesc {
  std::vector<AnimatorParameterDesc> parameters;
  std::vector<AnimatorLayerDesc> layers;
  std::vector<AnimatorClipDesc> clips;
};

}  // namespace engine
