#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPaths.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationSystem;

/// Plays an AnimatorController on the objects below its own: parameters steer each layer's
/// state machine, the layers' clips are blended by weight (override or additive, limited by
/// their masks) and written to the objects' properties once per frame, at the frame's
/// animation stage, in scaled time or, with `unscaledTime`, in real time. Disabled (or on an
/// inactive object) it writes nothing and its pose stays where it was.
///
/// Clips drive only the properties they name; a property is written in a frame when a layer
/// drives it then, and a share of it no clip drives blends toward the value the object had
/// when the animator bound to it (its rest value).
class Animator final : public Component {
  ENGINE_TYPE(Animator)

 public:
  /// The name hash parameters are looked up by.
  static int Hash(std::string_view name) { return AnimatorController::Hash(name); }

  /// The controller played, or null.
  const AnimatorController* Controller() const { return controller_.TryGet(); }
  /// Plays `controller` from its default states, rebinding the objects.
  void SetController(Ref<AnimatorController> controller);
  /// Whether it advances in real (unscaled) time, for screens that animate while paused.
  bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  /// The parameters in controller order (name, kind, hash); empty without a controller.
  std::span<const AnimatorParameter> Parameters() const;
  /// Index of the parameter with `hash`, or -1.
  int ParameterIndex(int hash) const;

  void SetBool(std::string_view name, bool value) { SetBool(Hash(name), value); }
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const { return GetBool(Hash(name)); }
  bool GetBool(int hash) const;
  void SetFloat(std::string_view name, float value) { SetFloat(Hash(name), value); }
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name) const { return GetFloat(Hash(name)); }
  float GetFloat(int hash) const;
  void SetInteger(std::string_view name, int value) { SetInteger(Hash(name), value); }
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const { return GetInteger(Hash(name)); }
  int GetInteger(int hash) const;
  /// Sets a trigger: it stays set until a transition it lets fire consumes it, or a reset.
  void SetTrigger(std::string_view name) { SetTrigger(Hash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(Hash(name)); }
  void ResetTrigger(int hash);
  /// Whether the trigger is set and not yet consumed.
  bool IsTriggerSet(int hash) const;

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  /// Index of the layer called `name`, or -1.
  int LayerIndex(std::string_view name) const;
  /// Sets the weight of `layer`, clamped to 0–1; the base layer (0) always weighs 1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  /// Name of the state `layer` is in (the cross-fade's target while one runs); "" for none.
  std::string_view CurrentStateName(int layer) const;
  /// Whether `layer` is cross-fading.
  bool IsInTransition(int layer) const;
  /// Time in the current state of `layer`, in lengths of its clip (1.5: one and a half plays).
  float NormalizedTime(int layer) const;

  /// Finds the animated objects, components and event methods again (after the hierarchy
  /// below changed); takes the objects' present values as their rest values.
  void Rebind();
  /// Advances by `delta` seconds, writes the pose and calls the clips' events. The animation
  /// stage calls it; tests and tools may too.
  void Advance(float delta);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterLoad();

 private:
  friend class AnimationSystem;
  struct LayerRun {
    int state = 0;
    float time = 0.0f;  // normalised
    int previous = -1;  // state fading out, or -1
    float previousTime = 0.0f;
    float fade = 0.0f;  // seconds into the cross-fade
    float fadeDuration = 0.0f;
    // Event range of the last advance, in normalised time of `eventState`.
    int eventState = -1;
    float eventFrom = 0.0f;
    float eventTo = 0.0f;
    bool eventFromStart = false;
    bool entered = true;  // the state began since the last advance
  };
  // Matches parameters and layers to the controller when it changed.
  const AnimatorController* Ensure() const;
  void Reset() const;
  float* Parameter(int hash, AnimatorParameterKind kind, const char* asked) const;
  void StepLayer(const AnimatorController& c, int index, float delta);
  bool Holds(const AnimatorTransition& t, float time) const;
  void Fire(const AnimatorLayer& layer, LayerRun& run, const AnimatorTransition& t);
  float StateLength(const AnimatorController& c, const AnimatorState& state) const;
  void SampleState(const AnimatorController& c, const AnimatorState& state, float time,
                   float weight, bool additive);
  void SampleClip(const AnimationClip& clip, float time, float weight, bool additive);
  void Evaluate(const AnimatorController& c);
  void Write(const AnimatorController& c);
  // Asks for what the next advance reads and writes, in the order a loop over many animators
  // can overlap: the run state first, then the targets, then the targets' watchers.
  void PrefetchRunState() const;
  void PrefetchTargets() const;
  void PrefetchTargetWatchers() const;
  void FireEvents(const AnimatorController& c);
  void FireClipEvents(const AnimationClip& clip, float from, float to, bool fromStart);
  // The state whose clip's events fire: the clip itself or the heaviest motion of a blend.
  const AnimationClip* EventClip(const AnimatorController& c, const AnimatorState& s) const;

  Ref<AnimatorController> controller_;
  bool unscaledTime_ = false;

  mutable const AnimatorController* state_ = nullptr;  // controller the run state is for
  mutable std::vector<float> params_;
  mutable std::vector<float> layerWeights_;
  mutable std::vector<LayerRun> layers_;
  const AnimatorController* bound_ = nullptr;  // controller the targets are for
  std::vector<AnimatorTarget> targets_;        // one per binding
  std::vector<float> rest_, values_, acc_, accWeight_;
  std::vector<std::uint8_t> driven_;
  std::vector<AnimatorEventTarget> events_;
  int systemSlot_ = -1;
};

}  // namespace engine
