/*
 * Turns the authored description of an animator into the flat tables of a controller: names become
 * indices, and animated properties become runs of float tracks. Each pass reads the tables filled
 * by the passes before it, so their order is fixed. A mistake is recorded with a pointer into the
 * source document, such as /clips/2/curves/0/property, and compilation carries on, so one run can
 * list many problems. Parts that can't be resolved are mostly left out of the result, which is
 * therefore complete only when no problem was recorded.
 */
#include "engine/anim/AnimatorCompiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/assets/TypeRegistry.h"

namespace engine {
namespace {

// Maps a one-letter channel name to its index, with xyzw and rgba as equal spellings, or gives -1.
// The count cuts off channels the value lacks: with count 3, "b" gives 2 but "a" finds 3 and is
// refused. An empty name is refused too, which is how a missing channel gets noticed.
int ChannelOf(std::string_view name, int count) {
  static constexpr std::string_view kXyzw = "xyzw";
  static constexpr std::string_view kRgba = "rgba";
  if (name.size() != 1) return -1;
  std::size_t at = kXyzw.find(name[0]);
  if (at == std::string_view::npos) at = kRgba.find(name[0]);
  return at != std::string_view::npos && static_cast<int>(at) < count ? static_cast<int>(at) : -1;
}

// Zero means "not a vector"; Track then applies the rules for single-valued fields.
int VectorSize(FieldKind kind) {
  switch (kind) {
    case FieldKind::Vec2:
      return 2;
    case FieldKind::Vec3:
      return 3;
    case FieldKind::Vec4:
      return 4;
    default:
      return 0;
  }
}

// An entry admits its own object and everything below it, and an empty mask or an empty entry
// admits every path. Requiring a '/' right after the prefix keeps "Arm" from admitting "Armature"
// while "Arm/Hand" still passes.
bool MaskAllows(const std::vector<std::string>& mask, const std::string& path) {
  if (mask.empty()) return true;
  for (const std::string& m : mask) {
    if (path == m) return true;
    if (m.empty() || (path.size() > m.size() && path.starts_with(m) && path[m.size()] == '/'))
      return true;
  }
  return false;
}

}  // namespace

void AnimatorCompiler::Report(const std::string& pointer, std::string message) {
  problems_.push_back({file_, pointer, std::move(message)});
}

// Conditions and blends look up parameters, states look up clips, and the masks need the final
// track count, which grows while clips are compiled. Moving a pass earlier would make its lookups
// fail or its masks too short.
void AnimatorCompiler::Compile() {
  Parameters();
  Clips();
  Layers();
  Masks();
}

// Rejected parameters are skipped, so an index into the compiled list can be lower than the
// position in the description. Pointers use the description's position; everything else must go
// through ParameterIndex.
void AnimatorCompiler::Parameters() {
  for (std::size_t i = 0; i < desc_.parameters.size(); ++i) {
    const AnimatorParameterDesc& d = desc_.parameters[i];
    const std::string at = fmt::format("/parameters/{}", i);
    AnimatorParameter p;
    p.name = d.name;
    p.hash = AnimatorController::Hash(d.name);
    p.defaultValue = d.value;
    if (d.kind == "bool") {
      p.kind = AnimatorParameterKind::BOOL;
    } else if (d.kind == "trigger") {
      p.kind = AnimatorParameterKind::TRIGGER;
    } else if (d.kind == "float") {
      p.kind = AnimatorParameterKind::FLOAT;
    } else if (d.kind == "int") {
      p.kind = AnimatorParameterKind::INT;
    } else {
      Report(at + "/kind", "kind '" + d.kind + "' is not one of bool, trigger, float, int");
      continue;
    }
    if (d.name.empty()) {
      Report(at + "/name", "a parameter needs a name");
      continue;
    }
    // The first parameter of a name wins; later ones are dropped, so a name maps to one index.
    if (ParameterIndex(d.name) >= 0) {
      Report(at + "/name", "a second parameter named '" + d.name + "'");
      continue;
    }
    out_.parameters_.push_back(std::move(p));
  }
}

int AnimatorCompiler::ParameterIndex(const std::string& name) const {
  for (std::size_t i = 0; i < out_.parameters_.size(); ++i)
    if (out_.parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorCompiler::ClipIndex(const std::string& name) const {
  for (std::size_t i = 0; i < out_.clips_.size(); ++i)
    if (out_.clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns the track a curve writes to, or -1 after reporting why there is none. Curves on the same
// property share one binding through its key. If "position.y" on "Arm" comes first, the binding
// takes tracks 0 to 2 and 1 is returned; "position.x" on "Arm" then finds the key and gets 0, and
// the next new binding starts at 3.
int AnimatorCompiler::Track(const std::string& path, const std::string& property,
                            const std::string& pointer) {
  const std::size_t dot = property.find('.');
  const std::string head = property.substr(0, dot);
  const std::string rest = dot == std::string::npos ? "" : property.substr(dot + 1);
  AnimatorBinding binding;
  binding.path = path;
  int channel = 0;
  std::string key;
  if (head == "position" || head == "rotation" || head == "scale" || head == "quaternion") {
    const int count = head == "quaternion" ? 4 : 3;
    channel = ChannelOf(rest, count);
    if (channel < 0) {
      Report(pointer, fmt::format("property '{}' needs a channel: {}", property,
                                  count == 4 ? "x, y, z or w" : "x, y or z"));
      return -1;
    }
    binding.kind = head == "position"   ? BindingKind::POSITION
                   : head == "rotation" ? BindingKind::EULER
                   : head == "scale"    ? BindingKind::SCALE
                                        : BindingKind::QUATERNION;
    // All channels get tracks even if only one is animated, because the key leaves the channel out
    // and a later curve may ask for any of them.
    binding.trackCount = count;
    key = path + "|" + head;
  } else if (head == "active" && rest.empty()) {
    binding.kind = BindingKind::ACTIVE;
    key = path + "|active";
  } else if (head == "shape") {
    int index = -1;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
    // The whole remainder must be a number: "shape.1a" stops early at the 'a', and a bare "shape"
    // has no digits, so both are refused.
    if (ec != std::errc() || end != rest.data() + rest.size() || index < 0) {
      Report(pointer, "property '" + property + "' needs a blend shape index, as in shape.0");
      return -1;
    }
    binding.kind = BindingKind::SHAPE;
    binding.channel = index;
    key = path + "|shape|" + rest;
  } else {
    // Type.field[.channel] through the component type's field table.
    const TypeInfo* type = TypeRegistry::Instance().Find(head);
    if (dot == std::string::npos || !type || !type->IsComponent()) {
      Report(pointer, "property '" + property +
                          "' is not position, rotation, quaternion, scale, active, shape.N or "
                          "a component field as Type.field");
      return -1;
    }
    const std::size_t dot2 = rest.find('.');
    binding.field = rest.substr(0, dot2);
    const FieldInfo* field = type->FindField(binding.field);
    if (!field) {
      Report(pointer, head + " has no field '" + binding.field + "'");
      return -1;
    }
    // A vector field must name a channel, while a float or bool field must not; any other kind
    // can't be animated.
    const int size = VectorSize(field->Kind());
    const std::string channelName = dot2 == std::string::npos ? "" : rest.substr(dot2 + 1);
    if (size > 0) {
      channel = ChannelOf(channelName, size);
      if (channel < 0) {
        Report(pointer, fmt::format("field '{}' of {} is a vector: name a channel, as in {}.{}.x",
                                    binding.field, head, head, binding.field));
        return -1;
      }
    } else if (field->Kind() != FieldKind::Float && field->Kind() != FieldKind::Bool) {
      Report(pointer,
             "field '" + binding.field + "' of " + head + " is not a bool, float or vector field");
      return -1;
    } else if (!channelName.empty()) {
      Report(pointer, "field '" + binding.field + "' of " + head + " has no channels");
      return -1;
    }
    binding.kind = BindingKind::FIELD;
    binding.type = head;
    binding.channel = channel;
    // For fields the channel lives in the binding, and the key holds the full property, so x and y
    // of one vector field are separate bindings. Clearing it here stops the return below from
    // adding it to the first track a second time.
    channel = 0;
    key = path + "|" + property;
  }
  if (auto it = bindingByKey_.find(key); it != bindingByKey_.end())
    return out_.bindings_[static_cast<std::size_t>(it->second)].firstTrack + channel;
  // Tracks are handed out consecutively in order of first use, so a binding owns the range from
  // firstTrack up to firstTrack + trackCount.
  binding.firstTrack = out_.trackCount_;
  out_.trackCount_ += binding.trackCount;
  bindingByKey_.emplace(key, static_cast<int>(out_.bindings_.size()));
  out_.bindings_.push_back(binding);
  return binding.firstTrack + channel;
}

// Looks the keys up in the raw document by the same clip and curve positions as the description.
// Each level's type is tested before it is indexed; a document of another shape simply ends the
// check without a report.
void AnimatorCompiler::CheckKeyOrder(std::size_t clip, std::size_t curve,
                                     const std::string& pointer) {
  // The curve sorts its keys; the file's own order is what an author got wrong.
  const Json* keys = nullptr;
  if (json_.contains("clips") && json_["clips"].is_array() && clip < json_["clips"].size()) {
    const Json& c = json_["clips"][clip];
    if (c.is_object() && c.contains("curves") && c["curves"].is_array() &&
        curve < c["curves"].size()) {
      const Json& k = c["curves"][curve];
      if (k.is_object() && k.contains("curve") && k["curve"].is_object() &&
          k["curve"].contains("keys") && k["curve"]["keys"].is_array())
        keys = &k["curve"]["keys"];
    }
  }
  if (!keys) return;
  double last = -INFINITY;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const Json& key = (*keys)[i];
    // An entry without a numeric time is passed over, and the next one is compared with the last
    // time that could be read.
    if (!key.is_object() || !key.contains("time") || !key["time"].is_number()) continue;
    const double time = key["time"].get<double>();
    // Equal times are accepted; only a step backwards counts. Times 0, 0.5, 0.3 report key 2, and
    // the check stops there, so a curve yields at most one such problem.
    if (time < last) {
      Report(fmt::format("{}/curve/keys/{}/time", pointer, i),
             fmt::format("key at {} s comes after a key at {} s; keys must be in time order", time,
                         last));
      return;
    }
    last = time;
  }
}

void AnimatorCompiler::Clips() {
  for (std::size_t c = 0; c < desc_.clips.size(); ++c) {
    const AnimatorClipDesc& d = desc_.clips[c];
    const std::string at = fmt::format("/clips/{}", c);
    // The whole clip is skipped, so its curves claim no tracks and its events no numbers. States
    // that name a duplicate get the first clip.
    if (d.name.empty() || ClipIndex(d.name) >= 0) {
      Report(at + "/name",
             d.name.empty() ? "a clip needs a name" : "a second clip named '" + d.name + "'");
      continue;
    }
    AnimationClip clip;
    clip.name = d.name;
    clip.loop = d.loop;
    float end = 0.0f;
    for (std::size_t k = 0; k < d.curves.size(); ++k) {
      const AnimatorCurveDesc& cd = d.curves[k];
      const std::string curveAt = fmt::format("{}/curves/{}", at, k);
      CheckKeyOrder(c, k, curveAt);
      const int track = Track(cd.path, cd.property, curveAt + "/property");
      if (track < 0) continue;
      if (cd.curve.KeyCount() == 0) {
        Report(curveAt + "/curve", "a curve needs at least one key");
        continue;
      }
      // The keys are sorted by now, so the last one has the latest time.
      end = std::max(end, cd.curve.Keys().back().time);
      clip.curves.push_back({track, cd.curve, cd.curve.Evaluate(0.0f)});
    }
    for (std::size_t e = 0; e < d.events.size(); ++e) {
      const AnimatorEventDesc& ed = d.events[e];
      const std::string eventAt = fmt::format("{}/events/{}", at, e);
      if (ed.method.empty()) {
        Report(eventAt + "/method", "an event needs a method");
        continue;
      }
      ClipEvent event;
      event.time = std::max(ed.time, 0.0f);
      // Splits at the first dot: "Door.Open" gives type "Door" and method "Open", while plain
      // "Open" leaves the type empty.
      const std::size_t dot = ed.method.find('.');
      event.type = dot == std::string::npos ? "" : ed.method.substr(0, dot);
      event.method = dot == std::string::npos ? ed.method : ed.method.substr(dot + 1);
      event.boolArgument = ed.boolArgument;
      event.intArgument = ed.intArgument;
      event.floatArgument = ed.floatArgument;
      event.stringArgument = ed.stringArgument;
      end = std::max(end, event.time);
      clip.events.push_back(std::move(event));
    }
    // Stable, so events at the same time keep the order they were written in.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // A positive authored length wins, even if keys or events lie beyond it. Otherwise the latest
    // key or event decides: keys up to 0.8 s and an event at 1.2 s give 1.2. With neither above
    // zero it is 1 s, so the length is never zero and can be divided by.
    clip.length = d.length > 0.0f ? d.length : (end > 0.0f ? end : 1.0f);
    // Events are numbered through all clips in order: clips with 3 and 2 events start at 0 and 3,
    // and the total is 5. The numbers follow the sorted order, so this has to come after the sort.
    clip.firstEvent = out_.eventCount_;
    out_.eventCount_ += static_cast<int>(clip.events.size());
    out_.clips_.push_back(std::move(clip));
  }
}

// Gives the first match, so when a layer holds two states of one name, transitions lead to the
// earlier.
int AnimatorCompiler::StateIndex(const AnimatorLayer& layer, const std::string& name) const {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Fills `out` and returns whether it is usable. A bad condition doesn't end the loop, so the rest
// are still checked, but the caller must drop the transition on false: with a condition missing it
// could fire too easily. The layer's states must all be present beforehand.
bool AnimatorCompiler::Transition(const AnimatorTransitionDesc& desc, const AnimatorLayer& layer,
                                  const std::string& pointer, AnimatorTransition& out) {
  out.target = StateIndex(layer, desc.to);
  if (out.target < 0) {
    Report(pointer + "/to", "no state '" + desc.to + "' in layer '" + layer.name + "'");
    return false;
  }
  out.duration = std::max(desc.duration, 0.0f);
  out.exitTime = desc.exitTime;
  bool ok = true;
  for (std::size_t i = 0; i < desc.conditions.size(); ++i) {
    const AnimatorConditionDesc& cd = desc.conditions[i];
    const std::string at = fmt::format("{}/conditions/{}", pointer, i);
    AnimatorCondition condition;
    condition.parameter = ParameterIndex(cd.parameter);
    condition.value = cd.value;
    if (condition.parameter < 0) {
      Report(at + "/parameter", "no parameter '" + cd.parameter + "'");
      ok = false;
      continue;
    }
    const AnimatorParameter& p = out_.parameters_[static_cast<std::size_t>(condition.parameter)];
    const bool flag =
        p.kind == AnimatorParameterKind::BOOL || p.kind == AnimatorParameterKind::TRIGGER;
    // The operator has to suit the parameter's kind. Flags may leave it out, meaning "is true"; a
    // trigger has no "false" form, and numbers need one of the four comparisons.
    if (flag && (cd.op.empty() || cd.op == "true")) {
      condition.op = ConditionOp::IS_TRUE;
    } else if (p.kind == AnimatorParameterKind::BOOL && cd.op == "false") {
      condition.op = ConditionOp::IS_FALSE;
    } else if (!flag && cd.op == "greater") {
      condition.op = ConditionOp::GREATER;
    } else if (!flag && cd.op == "less") {
      condition.op = ConditionOp::LESS;
    } else if (!flag && cd.op == "equals") {
      condition.op = ConditionOp::EQUALS;
    } else if (!flag && cd.op == "notEquals") {
      condition.op = ConditionOp::NOT_EQUALS;
    } else {
      const char* allowed = p.kind == AnimatorParameterKind::BOOL      ? "true or false"
                            : p.kind == AnimatorParameterKind::TRIGGER ? "none or true"
                                                                       : "greater, less, equals "
                                                                         "or notEquals";
      Report(at + "/op",
             "op '" + cd.op + "' does not apply to parameter '" + p.name + "' (" + allowed + ")");
      ok = false;
      continue;
    }
    // One trigger condition among several is enough to mark the transition.
    if (p.kind == AnimatorParameterKind::TRIGGER) out.consumesTrigger = true;
    out.conditions.push_back(condition);
  }
  return ok;
}

void AnimatorCompiler::Layers() {
  for (std::size_t l = 0; l < desc_.layers.size(); ++l) {
    const AnimatorLayerDesc& d = desc_.layers[l];
    const std::string at = fmt::format("/layers/{}", l);
    AnimatorLayer layer;
    layer.name = d.name;
    // The base layer's authored weight is ignored, in line with the animator's rule that layer 0
    // weighs 1; on other layers 1.7 becomes 1.
    layer.weight = l == 0 ? 1.0f : std::clamp(d.weight, 0.0f, 1.0f);
    if (d.blending == "additive") {
      layer.additive = true;
    } else if (d.blending != "override") {
      Report(at + "/blending", "blending '" + d.blending + "' is not override or additive");
    }
    layer.mask = d.mask;
    // States first, so transitions can name any of them.
    for (std::size_t s = 0; s < d.states.size(); ++s) {
      const AnimatorStateDesc& sd = d.states[s];
      const std::string stateAt = fmt::format("{}/states/{}", at, s);
      AnimatorState state;
      state.name = sd.name;
      state.speed = sd.speed;
      if (StateIndex(layer, sd.name) >= 0)
        Report(stateAt + "/name", "a second state named '" + sd.name + "'");
      if (!sd.clip.empty()) {
        // When a state names both a clip and a blend, the clip is kept and the blend is reported
        // and left uncompiled.
        state.clip = ClipIndex(sd.clip);
        if (state.clip < 0) Report(stateAt + "/clip", "no clip '" + sd.clip + "'");
        if (!sd.blend.empty())
          Report(stateAt + "/blend", "a state has a clip or a blend, not both");
      } else if (!sd.blend.empty()) {
        state.blendParameter = ParameterIndex(sd.blendParameter);
        if (state.blendParameter < 0) {
          Report(stateAt + "/blendParameter", "no parameter '" + sd.blendParameter + "'");
        } else if (const auto kind =
                       out_.parameters_[static_cast<std::size_t>(state.blendParameter)].kind;
                   kind != AnimatorParameterKind::FLOAT && kind != AnimatorParameterKind::INT) {
          Report(stateAt + "/blendParameter",
                 "a blend needs a float or int parameter; '" + sd.blendParameter + "' is not one");
          // Treated like an unknown parameter from here on: the motions are still read so that bad
          // clip names get reported, then cleared below.
          state.blendParameter = -1;
        }
        for (std::size_t m = 0; m < sd.blend.size(); ++m) {
          const int clip = ClipIndex(sd.blend[m].clip);
          if (clip < 0) {
            Report(fmt::format("{}/blend/{}/clip", stateAt, m),
                   "no clip '" + sd.blend[m].clip + "'");
            continue;
          }
          state.motions.push_back({clip, sd.blend[m].threshold});
        }
        // Puts the motions in ascending threshold order whatever order they were written in; equal
        // thresholds keep their written order.
        std::stable_sort(
            state.motions.begin(), state.motions.end(),
            [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
        if (state.blendParameter < 0) state.motions.clear();
      }
      // Every described state is added, even one with a duplicate name or unknown clip. The next
      // loop uses the description's position as the index into these states, so skipping one would
      // attach transitions to the wrong state.
      layer.states.push_back(std::move(state));
    }
    for (std::size_t s = 0; s < d.states.size(); ++s) {
      for (std::size_t t = 0; t < d.states[s].transitions.size(); ++t) {
        AnimatorTransition transition;
        if (Transition(d.states[s].transitions[t], layer,
                       fmt::format("{}/states/{}/transitions/{}", at, s, t), transition))
          layer.states[s].transitions.push_back(std::move(transition));
      }
    }
    for (std::size_t t = 0; t < d.anyState.size(); ++t) {
      AnimatorTransition transition;
      if (Transition(d.anyState[t], layer, fmt::format("{}/anyState/{}", at, t), transition))
        layer.anyState.push_back(std::move(transition));
    }
    if (!d.defaultState.empty()) {
      layer.defaultState = StateIndex(layer, d.defaultState);
      if (layer.defaultState < 0) {
        Report(at + "/defaultState", "no state '" + d.defaultState + "' in layer '" + d.name + "'");
        // Replaces the -1 of the failed lookup, so the stored default is not a negative index.
        layer.defaultState = 0;
      }
    }
    if (layer.states.empty()) Report(at + "/states", "a layer needs at least one state");
    out_.layers_.push_back(std::move(layer));
  }
  if (out_.layers_.empty()) Report("/layers", "a controller needs at least one layer");
}

// Gives each layer one entry per track, 1 where the layer may drive it. A binding's tracks are
// allowed or barred together, since the mask looks only at its path: one with firstTrack 3 and
// three tracks sets entries 3 to 5.
void AnimatorCompiler::Masks() {
  for (AnimatorLayer& layer : out_.layers_) {
    layer.trackMask.assign(static_cast<std::size_t>(out_.trackCount_), 0);
    for (const AnimatorBinding& b : out_.bindings_)
      if (MaskAllows(layer.mask, b.path))
        std::fill_n(layer.trackMask.begin() + b.firstTrack, b.trackCount, 1);
  }
}

}  // namespace engine
