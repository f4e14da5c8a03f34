#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "engine/assets/Problem.h"
#include "engine/assets/TypeInfo.h"
#include "engine/math/Curve.h"

namespace engine {

/// What an animator parameter holds.
enum class AnimatorParameterKind { BOOL, TRIGGER, FLOAT, INT };

/// One parameter of a controller: its name, kind, name hash (Animator::Hash) and start value.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::BOOL;
  int hash = 0;
  float defaultValue = 0.0f;
};

/// How a condition compares its parameter.
enum class ConditionOp { IS_TRUE, IS_FALSE, GREATER, LESS, EQUALS, NOT_EQUALS };

/// One condition of a transition: a parameter compared with `value`.
struct AnimatorCondition {
  int parameter = 0;  ///< index into the controller's parameters
  ConditionOp op = ConditionOp::IS_TRUE;
  float value = 0.0f;
};

/// A transition to another state of the same layer, taken when every condition holds.
struct AnimatorTransition {
  int target = 0;                ///< state index in the layer
  float duration = 0.0f;         ///< cross-fade, seconds
  float exitTime = -1.0f;        ///< normalised state time it waits for; below 0: none
  bool consumesTrigger = false;  ///< a trigger is among its conditions
  std::vector<AnimatorCondition> conditions;
};

/// A clip of a 1-D blend at its place on the blend parameter.
struct BlendMotion {
  int clip = 0;
  float threshold = 0.0f;
};

/// A state of a layer's machine: one clip, a 1-D blend of clips, or nothing.
struct AnimatorState {
  std::string name;
  int clip = -1;                     ///< a single clip, or -1 for a blend
  int blendParameter = -1;           ///< float parameter of the blend
  std::vector<BlendMotion> motions;  ///< sorted by threshold
  float speed = 1.0f;                ///< playback rate, 1 as authored
  std::vector<AnimatorTransition> transitions;
};

/// A layer: a state machine blended over the layers below by weight, within its mask.
struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  bool additive = false;
  std::vector<std::string> mask;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
  /// Per track: 1 when the mask lets the layer drive it.
  std::vector<std::uint8_t> trackMask;
};

/// What a binding writes.
enum class BindingKind { POSITION, EULER, QUATERNION, SCALE, ACTIVE, SHAPE, FIELD };

/// One animated property of one object below the animator; its channels are consecutive
/// tracks (three for a position, four for a quaternion, one for a float field).
struct AnimatorBinding {
  std::string path;
  BindingKind kind = BindingKind::POSITION;
  std::string type;   ///< FIELD: the component's registered type name
  std::string field;  ///< FIELD: the field's name
  int channel = 0;    ///< FIELD: the vector component; SHAPE: the blend shape
  int firstTrack = 0;
  int trackCount = 1;
};

/// A curve of a clip on one track.
struct ClipCurve {
  int track = 0;
  Curve curve;
  float reference = 0.0f;  ///< value at time 0, the rest an additive layer adds to
};

/// A method call at a time of a clip.
struct ClipEvent {
  float time = 0.0f;
  std::string type;  ///< optional component type the method belongs to
  std::string method;
  bool boolArgument = false;  ///< passed to a method taking a bool; the others alike
  int intArgument = 0;
  float floatArgument = 0.0f;
  std::string stringArgument;
};

/// A clip: curves on tracks and events over its length, looped or held at its end.
struct AnimationClip {
  std::string name;
  float length = 1.0f;  ///< seconds, above 0
  bool loop = true;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  ///< sorted by time
  int firstEvent = 0;             ///< index of events[0] among all the controller's events
};

/// An animator controller (`*.animator.json`): parameters, layers of state machines, clips of
/// curves and events, compiled from its authored form with every name resolved. Immutable;
/// shared by every Animator that uses it. Names that do not resolve are reported when loading
/// and left out (a transition to a missing state never fires).
class AnimatorController final : public Asset {
  ENGINE_TYPE(AnimatorController)

 public:
  /// Compiles the text of a controller file; problems go to `problems` naming `file`.
  static std::unique_ptr<AnimatorController> FromText(std::string_view text,
                                                      std::vector<Problem>& problems,
                                                      const std::string& file = "");

  /// The name hash of parameters (32-bit FNV-1a); Animator::Hash gives the same.
  static int Hash(std::string_view name);

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  /// Index of the parameter with hash `hash`, or -1.
  int FindParameter(int hash) const;
  const std::vector<AnimatorLayer>& Layers() const { return layers_; }
  const std::vector<AnimationClip>& Clips() const { return clips_; }
  const std::vector<AnimatorBinding>& Bindings() const { return bindings_; }
  int TrackCount() const { return trackCount_; }
  int EventCount() const { return eventCount_; }

 private:
  friend class AnimatorCompiler;

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorBinding> bindings_;
  int trackCount_ = 0;
  int eventCount_ = 0;
};

}  // namespace engine
