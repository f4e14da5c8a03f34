/*
 * Runs a controller's layered state machine for one scene object and writes the blended pose into
 * the objects and fields it binds. Advance drives a frame in a fixed order: it steps the layers,
 * evaluates all tracks from their rest values, writes the driven bindings, then fires the clip
 * events that were passed. Two cached pointers govern the shared state: state_ names the
 * controller that parameters and layer runs were built for, bound_ the one that targets, events
 * and track buffers were resolved for. Ensure renews the first on access, Rebind the second at the
 * next Advance. State times are normalized, so 1 means one full clip length.
 */
#include "engine/anim/Animator.h"

#include "engine/assets/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Rebind caches a transform for exactly these kinds, and Write uses that pointer for them without
// a null check, so a new transform kind must be added in both places.
bool MovesTransform(BindingKind kind) {
  return kind == BindingKind::POSITION || kind == BindingKind::EULER ||
         kind == BindingKind::QUATERNION || kind == BindingKind::SCALE;
}

const char* KindName(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::BOOL:
      return "bool";
    case AnimatorParameterKind::TRIGGER:
      return "trigger";
    case AnimatorParameterKind::FLOAT:
      return "float";
    case AnimatorParameterKind::INT:
      return "int";
  }
  return "?";
}

// Loop position in [0, 1) of a looping clip, or the clamped one of a held clip.
float ClipTime(const AnimationClip& clip, float normalized) {
  // A looping clip wraps: 2.25 on a 2 s clip gives 0.5 s, and -0.25 gives 1.5 s. A held clip stays
  // on its last frame once past 1.
  if (clip.loop) return (normalized - std::floor(normalized)) * clip.length;
  return std::clamp(normalized, 0.0f, 1.0f) * clip.length;
}

}  // namespace

// Clearing both caches makes even a second call with the same live controller restart it: Ensure
// puts parameters and layers back to their defaults now, and the next Advance resolves the targets
// again.
void Animator::SetController(Ref<AnimatorController> controller) {
  controller_ = std::move(controller);
  state_ = nullptr;
  bound_ = nullptr;
  Ensure();
}

// Called first by the accessors, so parameters can be set before the first Advance. Comparing the
// resolved pointer also notices a controller reference that changed or stopped resolving without
// SetController.
const AnimatorController* Animator::Ensure() const {
  const AnimatorController* c = controller_.TryGet();
  if (c != state_) {
    // Must be set before Reset, which reads the new parameters and layers through state_.
    state_ = c;
    Reset();
  }
  return c;
}

// Rebuilds the arrays that run parallel to the controller's parameters and layers, so an index
// into one fits the other. Values set earlier are lost. With no controller the arrays stay empty.
void Animator::Reset() const {
  params_.clear();
  layerWeights_.clear();
  layers_.clear();
  if (!state_) return;
  for (const AnimatorParameter& p : state_->Parameters()) params_.push_back(p.defaultValue);
  for (const AnimatorLayer& layer : state_->Layers()) {
    layerWeights_.push_back(layer.weight);
    LayerRun run;
    // -1 marks a layer without states; StepLayer and Evaluate skip it.
    run.state = layer.states.empty() ? -1 : layer.defaultState;
    layers_.push_back(run);
  }
}

std::span<const AnimatorParameter> Animator::Parameters() const {
  const AnimatorController* c = Ensure();
  if (!c) return {};
  return c->Parameters();
}

// Gives -1 silently for an unknown hash, whereas Parameter logs a warning, so this is the way to
// probe for a parameter.
int Animator::ParameterIndex(int hash) const {
  const AnimatorController* c = Ensure();
  return c ? c->FindParameter(hash) : -1;
}

// Shared lookup behind the typed setters and getters. Bools, triggers and ints are all kept as
// floats in params_, and the returned pointer goes straight into that array: it holds until the
// next Reset. Null means the request was logged and must be ignored.
float* Animator::Parameter(int hash, AnimatorParameterKind kind, const char* asked) const {
  const AnimatorController* c = Ensure();
  const int index = c ? c->FindParameter(hash) : -1;
  if (index < 0) {
    Log::Warning(fmt::format("Animator on '{}': no parameter with hash {}{}", DisplayName(), hash,
                             c ? "" : " (it has no controller)"),
                 this);
    return nullptr;
  }
  const AnimatorParameter& p = c->Parameters()[static_cast<std::size_t>(index)];
  auto number = [](AnimatorParameterKind k) {
    return k == AnimatorParameterKind::FLOAT || k == AnimatorParameterKind::INT;
  };
  // Float and int may stand in for each other, but bool and trigger must match exactly. A 2.5 set
  // through SetFloat on an int parameter is stored unrounded, and GetInteger then returns 3.
  if (p.kind != kind && !(number(p.kind) && number(kind))) {
    Log::Warning(fmt::format("Animator on '{}': parameter '{}' is a {}, not a {}", DisplayName(),
                             p.name, KindName(p.kind), asked),
                 this);
    return nullptr;
  }
  return &params_[static_cast<std::size_t>(index)];
}

void Animator::SetBool(int hash, bool value) {
  if (float* p = Parameter(hash, AnimatorParameterKind::BOOL, "bool")) *p = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int hash) const {
  const float* p = Parameter(hash, AnimatorParameterKind::BOOL, "bool");
  return p && *p != 0.0f;
}
// NaN and infinities become 0, since a NaN here would spread through the blend weights into the
// pose.
void Animator::SetFloat(int hash, float value) {
  if (float* p = Parameter(hash, AnimatorParameterKind::FLOAT, "float"))
    *p = std::isfinite(value) ? value : 0.0f;
}
float Animator::GetFloat(int hash) const {
  const float* p = Parameter(hash, AnimatorParameterKind::FLOAT, "float");
  return p ? *p : 0.0f;
}
// A float holds whole numbers exactly up to 16,777,216, so within that range the equality
// conditions compare reliably.
void Animator::SetInteger(int hash, int value) {
  if (float* p = Parameter(hash, AnimatorParameterKind::INT, "int")) *p = static_cast<float>(value);
}
int Animator::GetInteger(int hash) const {
  const float* p = Parameter(hash, AnimatorParameterKind::INT, "int");
  return p ? static_cast<int>(std::lround(*p)) : 0;
}
// The trigger stays set until a transition that tests it fires, or ResetTrigger or a controller
// reset clears it.
void Animator::SetTrigger(int hash) {
  if (float* p = Parameter(hash, AnimatorParameterKind::TRIGGER, "trigger")) *p = 1.0f;
}
void Animator::ResetTrigger(int hash) {
  if (float* p = Parameter(hash, AnimatorParameterKind::TRIGGER, "trigger")) *p = 0.0f;
}
bool Animator::IsTriggerSet(int hash) const {
  const float* p = Parameter(hash, AnimatorParameterKind::TRIGGER, "trigger");
  return p && *p != 0.0f;
}

int Animator::LayerIndex(std::string_view name) const {
  const AnimatorController* c = Ensure();
  if (!c) return -1;
  for (std::size_t i = 0; i < c->Layers().size(); ++i)
    if (c->Layers()[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Ensure();
  if (layer < 0 || layer >= static_cast<int>(layerWeights_.size())) {
    Log::Warning(fmt::format("Animator on '{}': no layer {}", DisplayName(), layer), this);
    return;
  }
  // The base layer has full weight by definition; Evaluate and GetLayerWeight also take it as 1
  // whatever is stored, so a request to change it is dropped without a warning.
  if (layer == 0) return;
  layerWeights_[static_cast<std::size_t>(layer)] =
      std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

float Animator::GetLayerWeight(int layer) const {
  Ensure();
  if (layer < 0 || layer >= static_cast<int>(layerWeights_.size())) return 0.0f;
  return layer == 0 ? 1.0f : layerWeights_[static_cast<std::size_t>(layer)];
}

// During a cross-fade this is already the state being faded in, because Fire switches run.state at
// once. Out-of-range layers and layers without states give an empty name.
std::string_view Animator::CurrentStateName(int layer) const {
  const AnimatorController* c = Ensure();
  if (!c || layer < 0 || layer >= LayerCount()) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  if (run.state < 0) return {};
  return c->Layers()[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(run.state)]
      .name;
}

bool Animator::IsInTransition(int layer) const {
  Ensure();
  return layer >= 0 && layer < LayerCount() &&
         layers_[static_cast<std::size_t>(layer)].previous >= 0;
}

// The value keeps growing past 1, for held clips too: 2.25 means a quarter into the third pass. It
// restarts at 0 when a transition fires.
float Animator::NormalizedTime(int layer) const {
  Ensure();
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<std::size_t>(layer)].time : 0.0f;
}

// Enabling and disabling just join and leave the system's list. Parameters and layer runs are not
// touched, so a re-enabled animator goes on from where it stopped.
void Animator::OnEnabled() {
  if (Runtime* runtime = Owner().GetScene().GetRuntime())
    runtime->System<AnimationSystem>().Add(*this);
}

void Animator::OnDisabled() {
  if (Runtime* runtime = Owner().GetScene().GetRuntime())
    if (auto* system = runtime->FindSystem<AnimationSystem>()) system->Remove(*this);
}

// Loading may have replaced the controller reference, so both caches are dropped: the next access
// resets the run state and the next Advance binds again.
void Animator::OnAfterLoad() {
  state_ = nullptr;
  bound_ = nullptr;
}

// Resolves every binding and event relative to the owner and sizes the buffers, one float per
// track. Marking bound_ before the work means that a path that can't be resolved is warned about
// once per bind rather than every frame.
void Animator::Rebind() {
  const AnimatorController* c = Ensure();
  bound_ = c;
  targets_.clear();
  events_.clear();
  if (!c) return;
  const auto tracks = static_cast<std::size_t>(c->TrackCount());
  rest_.assign(tracks, 0.0f);
  values_.assign(tracks, 0.0f);
  acc_.assign(tracks, 0.0f);
  accWeight_.assign(tracks, 0.0f);
  driven_.assign(tracks, 0);
  targets_.resize(c->Bindings().size());
  for (std::size_t i = 0; i < c->Bindings().size(); ++i) {
    std::string why;
    targets_[i] = AnimatorPaths::Resolve(Owner(), c->Bindings()[i], &rest_[0], why);
    // The transform is cached to spare a lookup per frame. It is a raw pointer, so Write first
    // checks that the target object still resolves.
    if (MovesTransform(c->Bindings()[i].kind))
      if (Object* object = targets_[i].object.TryGet())
        targets_[i].transform = &static_cast<SceneObject*>(object)->GetTransform();
    if (!why.empty()) Log::Warning("Animator on '" + DisplayName() + "': " + why, this);
  }
  // All clips share one flat event table: a clip whose firstEvent is 3 finds its second event in
  // slot 4. FireClipEvents uses the same sum.
  events_.resize(static_cast<std::size_t>(c->EventCount()));
  for (const AnimationClip& clip : c->Clips()) {
    for (std::size_t e = 0; e < clip.events.size(); ++e) {
      std::string why;
      events_[static_cast<std::size_t>(clip.firstEvent) + e] =
          AnimatorPaths::ResolveEvent(Owner(), clip, clip.events[e], why);
      if (!why.empty()) Log::Warning("Animator on '" + DisplayName() + "': " + why, this);
    }
  }
}

// All conditions must hold together with the exit time. A negative exit time means there is none,
// so a transition with neither holds at once. Time isn't wrapped: an exit time of 0.9 stays
// satisfied in every later loop.
bool Animator::Holds(const AnimatorTransition& t, float time) const {
  if (t.exitTime >= 0.0f && time < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const float p = params_[static_cast<std::size_t>(c.parameter)];
    bool ok = false;
    switch (c.op) {
      case ConditionOp::IS_TRUE:
        ok = p != 0.0f;
        break;
      case ConditionOp::IS_FALSE:
        ok = p == 0.0f;
        break;
      case ConditionOp::GREATER:
        ok = p > c.value;
        break;
      case ConditionOp::LESS:
        ok = p < c.value;
        break;
      case ConditionOp::EQUALS:
        ok = p == c.value;
        break;
      case ConditionOp::NOT_EQUALS:
        ok = p != c.value;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears the triggers this transition tests, leaving bools and unrelated triggers alone, then
// enters the target state at time 0. Setting entered lets events placed at time 0 fire on the next
// step.
void Animator::Fire(const AnimatorLayer& layer, LayerRun& run, const AnimatorTransition& t) {
  const auto& params = state_->Parameters();
  for (const AnimatorCondition& c : t.conditions)
    if (params[static_cast<std::size_t>(c.parameter)].kind == AnimatorParameterKind::TRIGGER)
      params_[static_cast<std::size_t>(c.parameter)] = 0.0f;
  (void)layer;
  // The old state keeps its own time and plays on while it fades out. With no duration the change
  // is a hard cut.
  if (t.duration > 0.0f && run.state >= 0) {
    run.previous = run.state;
    run.previousTime = run.time;
    run.fade = 0.0f;
    run.fadeDuration = t.duration;
  } else {
    run.previous = -1;
  }
  run.state = t.target;
  run.time = 0.0f;
  run.entered = true;
}

// Length in seconds, used to turn a delta into normalized time. For motions at thresholds 0 and 1
// lasting 1.0 s and 0.6 s, a parameter of 0.25 gives 0.75 * 1.0 + 0.25 * 0.6 = 0.9 s. Thresholds
// must ascend, and SampleState must pick the same pair and weights.
float Animator::StateLength(const AnimatorController& c, const AnimatorState& s) const {
  if (s.clip >= 0) return c.Clips()[static_cast<std::size_t>(s.clip)].length;
  if (s.motions.empty()) return 1.0f;
  // The blend's motions play in step: its length is theirs, weighted as they are blended.
  const float v = params_[static_cast<std::size_t>(s.blendParameter)];
  const auto& m = s.motions;
  auto length = [&](std::size_t i) {
    return c.Clips()[static_cast<std::size_t>(m[i].clip)].length;
  };
  if (v <= m.front().threshold) return length(0);
  if (v >= m.back().threshold) return length(m.size() - 1);
  for (std::size_t i = 0; i + 1 < m.size(); ++i) {
    if (v > m[i + 1].threshold) continue;
    const float span = m[i + 1].threshold - m[i].threshold;
    const float f = span > 0.0f ? (v - m[i].threshold) / span : 1.0f;
    return length(i) * (1.0f - f) + length(i + 1) * f;
  }
  return length(m.size() - 1);
}

// Moves one layer forward and starts at most one transition per call.
void Animator::StepLayer(const AnimatorController& c, int index, float delta) {
  const AnimatorLayer& layer = c.Layers()[static_cast<std::size_t>(index)];
  LayerRun& run = layers_[static_cast<std::size_t>(index)];
  if (run.state < 0) return;
  const AnimatorState& state = layer.states[static_cast<std::size_t>(run.state)];
  const float from = run.time;
  // With speed 1, 0.02 s on a 0.5 s clip adds 0.04. The lower bound keeps a zero-length clip from
  // dividing by zero.
  run.time += delta * state.speed / std::max(StateLength(c, state), 1e-4f);
  // The stretch just played is recorded before any transition can fire, as Fire overwrites
  // run.state and run.time. The old state's last events are thus still played by FireEvents.
  run.eventState = run.state;
  run.eventFrom = from;
  run.eventTo = run.time;
  run.eventFromStart = run.entered;
  run.entered = false;
  if (run.previous >= 0) {
    const AnimatorState& previous = layer.states[static_cast<std::size_t>(run.previous)];
    run.previousTime += delta * previous.speed / std::max(StateLength(c, previous), 1e-4f);
    // The fade counts plain seconds, unaffected by state speed. A 0.25 s fade in steps of 0.1 s
    // ends on the third step, and a new transition may then start in that same step.
    run.fade += delta;
    if (run.fade >= run.fadeDuration) run.previous = -1;
  }
  // A running cross-fade finishes before the next transition may start.
  if (run.previous >= 0) return;
  // These are tried before the state's own transitions and so win when both hold; within a list
  // the first match wins.
  for (const AnimatorTransition& t : layer.anyState) {
    // From any state back into the current one only when a trigger asks for it again.
    if (t.target == run.state && !t.consumesTrigger) continue;
    if (Holds(t, run.time)) {
      Fire(layer, run, t);
      return;
    }
  }
  for (const AnimatorTransition& t : state.transitions) {
    if (Holds(t, run.time)) {
      Fire(layer, run, t);
      return;
    }
  }
}

// Adds the clip's weighted curve values to acc_ and the weights to accWeight_, without touching
// the pose. An additive layer adds the offset from the curve's reference: value 1.5, reference
// 1.0, weight 0.5 adds 0.25.
void Animator::SampleClip(const AnimationClip& clip, float normalized, float weight,
                          bool additive) {
  const float time = ClipTime(clip, normalized);
  for (const ClipCurve& curve : clip.curves) {
    const auto t = static_cast<std::size_t>(curve.track);
    const float v = curve.curve.Evaluate(time);
    acc_[t] += weight * (additive ? v - curve.reference : v);
    accWeight_[t] += weight;
  }
}

// Splits the weight between the two motions around the blend parameter; outside the thresholds the
// end motion gets all of it. Both clips are sampled at the same normalized time, which keeps clips
// of different length in phase.
void Animator::SampleState(const AnimatorController& c, const AnimatorState& s, float time,
                           float weight, bool additive) {
  if (weight <= 0.0f) return;
  const auto& clips = c.Clips();
  if (s.clip >= 0) {
    SampleClip(clips[static_cast<std::size_t>(s.clip)], time, weight, additive);
    return;
  }
  if (s.motions.empty()) return;
  const float v = params_[static_cast<std::size_t>(s.blendParameter)];
  const auto& m = s.motions;
  auto clip = [&](std::size_t i) -> const AnimationClip& {
    return clips[static_cast<std::size_t>(m[i].clip)];
  };
  if (v <= m.front().threshold || m.size() == 1) {
    SampleClip(clip(0), time, weight, additive);
    return;
  }
  if (v >= m.back().threshold) {
    SampleClip(clip(m.size() - 1), time, weight, additive);
    return;
  }
  for (std::size_t i = 0; i + 1 < m.size(); ++i) {
    if (v > m[i + 1].threshold) continue;
    const float span = m[i + 1].threshold - m[i].threshold;
    const float f = span > 0.0f ? (v - m[i].threshold) / span : 1.0f;
    SampleClip(clip(i), time, weight * (1.0f - f), additive);
    SampleClip(clip(i + 1), time, weight * f, additive);
    return;
  }
}

void Animator::Evaluate(const AnimatorController& c) {
  // Starting from the rest values each frame keeps additive layers from piling up on last frame's
  // result.
  std::copy(rest_.begin(), rest_.end(), values_.begin());
  std::fill(driven_.begin(), driven_.end(), std::uint8_t{0});
  const std::size_t tracks = values_.size();
  for (std::size_t l = 0; l < c.Layers().size(); ++l) {
    const AnimatorLayer& layer = c.Layers()[l];
    const LayerRun& run = layers_[l];
    const float w = l == 0 ? 1.0f : layerWeights_[l];
    if (w <= 0.0f || run.state < 0) continue;
    std::fill(acc_.begin(), acc_.end(), 0.0f);
    std::fill(accWeight_.begin(), accWeight_.end(), 0.0f);
    // Share of the new state: 0.1 s into a 0.25 s fade it is 0.4, and the old state gets 0.6. On
    // the frame the fade starts it is 0, so the pose doesn't jump.
    const float fade = run.previous >= 0 && run.fadeDuration > 0.0f
                           ? std::min(run.fade / run.fadeDuration, 1.0f)
                           : 1.0f;
    SampleState(c, layer.states[static_cast<std::size_t>(run.state)], run.time, fade,
                layer.additive);
    if (run.previous >= 0)
      SampleState(c, layer.states[static_cast<std::size_t>(run.previous)], run.previousTime,
                  1.0f - fade, layer.additive);
    // Layers are applied in order, each on the result of those before. With value 2, layer weight
    // 0.5, acc_ 3 and accWeight_ 0.75, an override gives 2 + 0.5 * (3 - 0.75 * 2) = 2.75.
    for (std::size_t t = 0; t < tracks; ++t) {
      if (accWeight_[t] <= 0.0f || !layer.trackMask[t]) continue;
      driven_[t] = 1;
      // The share no clip drives keeps the value from below (the rest value on the base).
      if (layer.additive)
        values_[t] += w * acc_[t];
      else
        values_[t] += w * (acc_[t] - accWeight_[t] * values_[t]);
    }
  }
}

// Bindings with no driven track are left alone, so other code may own those values. If one track
// is driven the whole binding is written: animating just y of a position also writes x and z from
// values_, which hold their rest values.
void Animator::Write(const AnimatorController& c) {
  const auto& bindings = c.Bindings();
  for (std::size_t b = 0; b < bindings.size(); ++b) {
    const AnimatorBinding& binding = bindings[b];
    const auto first = static_cast<std::size_t>(binding.firstTrack);
    bool driven = false;
    for (int k = 0; k < binding.trackCount; ++k) driven = driven || driven_[first + k];
    if (!driven) continue;
    const AnimatorTarget& target = targets_[b];
    Object* object = target.object.TryGet();
    if (!object) continue;
    const float* v = &values_[first];
    switch (binding.kind) {
      case BindingKind::POSITION:
        target.transform->SetLocalPosition(Vec3(v[0], v[1], v[2]));
        break;
      case BindingKind::EULER:
        target.transform->SetLocalEuler(Vec3(v[0], v[1], v[2]));
        break;
      case BindingKind::QUATERNION:
        // The tracks are ordered x, y, z, w while the constructor takes w first. Component-wise
        // blending doesn't keep unit length, hence the normalizing.
        target.transform->SetLocalRotation(SafeNormalize(Quat(v[3], v[0], v[1], v[2])));
        break;
      case BindingKind::SCALE:
        target.transform->SetLocalScale(Vec3(v[0], v[1], v[2]));
        break;
      case BindingKind::ACTIVE: {
        auto* so = static_cast<SceneObject*>(object);
        const bool active = v[0] >= 0.5f;
        // Blended values lie between 0 and 1, so 0.5 is the switch point; the comparison avoids a
        // SetActive call on frames without a change.
        if (so->ActiveSelf() != active) so->SetActive(active);
        break;
      }
      case BindingKind::SHAPE:
        static_cast<SkinnedMesh*>(object)->SetShapeWeight(binding.channel, v[0]);
        break;
      case BindingKind::FIELD:
        // Any field that isn't a bool is written as floats, with channel as the offset from its
        // address.
        if (target.kind == FieldKind::Bool)
          *static_cast<bool*>(target.address) = v[0] >= 0.5f;
        else
          static_cast<float*>(target.address)[binding.channel] = v[0];
        break;
    }
  }
}

// A blend fires the events of a single motion, the one whose threshold is nearest the parameter.
// On a tie the earlier motion wins: 0.5 between thresholds 0 and 1 picks the first.
const AnimationClip* Animator::EventClip(const AnimatorController& c,
                                         const AnimatorState& s) const {
  if (s.clip >= 0) return &c.Clips()[static_cast<std::size_t>(s.clip)];
  if (s.motions.empty()) return nullptr;
  const float v = params_[static_cast<std::size_t>(s.blendParameter)];
  std::size_t best = 0;
  float bestDistance = INFINITY;
  for (std::size_t i = 0; i < s.motions.size(); ++i) {
    const float d = std::abs(s.motions[i].threshold - v);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return &c.Clips()[static_cast<std::size_t>(s.motions[best].clip)];
}

// Fires the events between two normalized times. The window excludes its start and includes its
// end, so an event on a frame boundary fires once; fromStart includes the start for a state just
// entered. Time running backwards fires nothing.
void Animator::FireClipEvents(const AnimationClip& clip, float from, float to, bool fromStart) {
  if (clip.events.empty() || to < from) return;
  const float length = clip.length;
  auto fire = [&](float lo, bool loInclusive, float hi) {
    for (std::size_t e = 0; e < clip.events.size(); ++e) {
      const float t = clip.events[e].time;
      // Relies on the clip's events being sorted by time.
      if (t > hi) break;
      if (t < lo || (t == lo && !loInclusive)) continue;
      AnimatorEventTarget& target = events_[static_cast<std::size_t>(clip.firstEvent) + e];
      Component* component = target.component.TryGet();
      if (!component || !target.method) continue;
      try {
        target.method->Invoke(target.self, target.argument);
      } catch (const std::exception& ex) {
        Log::Error(fmt::format("Animator on '{}': event '{}' of clip '{}' threw: {}", DisplayName(),
                               clip.events[e].method, clip.name, ex.what()),
                   this);
      }
      // An event may switch the animator off (a hide animation deactivating its screen).
      if (!ActiveAndEnabled() || bound_ != controller_.TryGet()) return false;
    }
    return true;
  };
  // Once a held clip has reached its end both bounds clamp to the same time, so its last event
  // isn't repeated.
  if (!clip.loop) {
    const float a = std::clamp(from, 0.0f, 1.0f) * length;
    const float b = std::clamp(to, 0.0f, 1.0f) * length;
    if (b > a || fromStart) fire(a, fromStart, b);
    return;
  }
  // One pass per loop the range touches; a long frame plays at most a few passes' events.
  const float firstPass = std::floor(from);
  // Going from 0.75 to 2.25 on a 2 s clip plays three passes: after 1.5 s up to 2 s, 0 to 2 s, and
  // 0 to 0.5 s. The cap allows five passes at most.
  const float lastPass = std::min(std::floor(to), firstPass + 4.0f);
  for (float pass = firstPass; pass <= lastPass; pass += 1.0f) {
    const bool first = pass == firstPass;
    const float lo = first ? (from - pass) * length : 0.0f;
    const float hi = pass == std::floor(to) ? (to - pass) * length : length;
    if (!fire(lo, first ? fromStart : true, hi)) return;
  }
}

// Runs after Write, so handlers find the new pose in place. Triggers they set are examined at the
// next Advance.
void Animator::FireEvents(const AnimatorController& c) {
  for (std::size_t l = 0; l < c.Layers().size(); ++l) {
    LayerRun& run = layers_[l];
    if (run.eventState < 0 || (l > 0 && layerWeights_[l] <= 0.0f)) continue;
    const AnimatorState& s = c.Layers()[l].states[static_cast<std::size_t>(run.eventState)];
    // Cleared before the handlers run, so this stretch is not played twice.
    run.eventState = -1;
    if (const AnimationClip* clip = EventClip(c, s))
      FireClipEvents(*clip, run.eventFrom, run.eventTo, run.eventFromStart);
    // If a handler disabled the animator or gave it another controller, the remaining layers no
    // longer match c and must not be visited.
    if (!ActiveAndEnabled() || bound_ != controller_.TryGet()) return;
  }
}

// Prefetches are hints and change no result. AnimationSystem calls this three turns ahead,
// PrefetchTargets two and PrefetchTargetWatchers one, since each reads memory that the step before
// it asked for.
void Animator::PrefetchRunState() const {
  __builtin_prefetch(controller_.RawLink());
  for (const void* data :
       {static_cast<const void*>(params_.data()), static_cast<const void*>(layerWeights_.data()),
        static_cast<const void*>(layers_.data()), static_cast<const void*>(targets_.data()),
        static_cast<const void*>(rest_.data()), static_cast<const void*>(values_.data()),
        static_cast<const void*>(acc_.data()), static_cast<const void*>(accWeight_.data()),
        static_cast<const void*>(driven_.data())})
    __builtin_prefetch(data);
  const char* targets = reinterpret_cast<const char*>(targets_.data());
  const std::size_t bytes = targets_.size() * sizeof(AnimatorTarget);
  // Starts at 64 because the first cache line of targets_ is already requested above.
  for (std::size_t offset = 64; offset < bytes; offset += 64) __builtin_prefetch(targets + offset);
}

void Animator::PrefetchTargets() const {
  for (const AnimatorTarget& target : targets_) {
    __builtin_prefetch(target.object.RawLink());
    if (target.transform) target.transform->PrefetchForMove();
  }
}

void Animator::PrefetchTargetWatchers() const {
  for (const AnimatorTarget& target : targets_)
    if (target.transform) target.transform->PrefetchWatcher();
}

void Animator::Advance(float delta) {
  const AnimatorController* c = Ensure();
  if (!c) return;
  if (bound_ != c) Rebind();
  // Written as a negation so that NaN is caught along with negative deltas. A zero delta still
  // evaluates and writes the pose.
  if (!(delta >= 0.0f)) delta = 0.0f;
  for (int l = 0; l < LayerCount(); ++l) StepLayer(*c, l, delta);
  Evaluate(*c);
  Write(*c);
  FireEvents(*c);
}

}  // namespace engine

// Just the controller reference and the time mode are registered as fields; parameters and layer
// runs are rebuilt from the controller by Ensure.
ENGINE_FIELDS(engine::Animator, engine::Component) {
  using engine::Animator;
  t.Field("controller", &Animator::controller_);
  t.Field("unscaledTime", &Animator::unscaledTime_);
}
