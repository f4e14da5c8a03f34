/*
 * Turns a tree of mixer groups, with volumes in decibels, into the linear gain the audio system
 * applies to a source. OnAfterLoad resolves parent and group names to indices and resets the
 * parameters; setting a parameter marks the gains dirty, and the next Gain call recomputes them.
 * Group 0 is the master and the root of every chain. Problems reports faults in the authored data,
 * both to the log on loading and to the content checks.
 */
#include "engine/audio/Mixer.h"

#include "engine/assets/TypeRegistry.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/assets/ContentChecks.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kSilentDb = -80.0f;
// The loudest volume authored content may give a group: ten times the sound's own level.
constexpr float kLoudestDb = 20.0f;

// Authored volumes lie between silence and kLoudestDb; code may set any value.
bool Authorable(float dB) {
  // NaN fails both comparisons and so counts as outside.
  return dB >= kSilentDb && dB <= kLoudestDb;
}

std::string OutsideRange(float dB) {
  return fmt::format("{} dB is outside what a group takes, {} (silent) to {} dB", dB, kSilentDb,
                     kLoudestDb);
}

}  // namespace

float Mixer::DecibelsToGain(float dB) {
  // Written as a negation so that NaN is silent too. 0 dB gives 1, -20 dB gives 0.1, and -80 dB
  // gives exactly 0 rather than 0.0001.
  if (!(dB > kSilentDb)) return 0.0f;
  return std::pow(10.0f, dB / 20.0f);
}

// The first match wins, so a later group of the same name cannot be reached by name; Problems uses
// this to spot duplicates.
int Mixer::GroupIndex(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Mixer::OnAfterLoad() {
  // -1 marks the master, where the walk in Gain ends. An empty parent name on another group means
  // the master.
  parents_.assign(groups_.size(), -1);
  for (std::size_t i = 1; i < groups_.size(); ++i) {
    const int parent = groups_[i].parent.empty() ? 0 : GroupIndex(groups_[i].parent);
    // A missing parent or a loop hangs the group under the master (and is a content fault).
    parents_[i] = parent >= 0 && parent != static_cast<int>(i) ? parent : 0;
  }
  for (std::size_t i = 1; i < groups_.size(); ++i) {
    int at = parents_[i];
    // A chain without a loop reaches the master within as many steps as there are groups. If
    // groups 1 and 2 name each other, group 1 is still above 0 when the steps run out and is hung
    // under the master; group 2 then reaches the master through it and keeps its parent.
    for (std::size_t steps = 0; at > 0 && steps <= groups_.size(); ++steps) at = parents_[at];
    if (at > 0) parents_[i] = 0;
  }
  paramGroups_.clear();
  current_.clear();
  for (const MixerParameter& p : parameters_) {
    // -1 when the group does not exist; Recompute skips such parameters.
    paramGroups_.push_back(GroupIndex(p.group));
    current_.push_back(p.value);
  }
  gains_.assign(groups_.size(), 1.0f);
  dirty_ = true;
  // Comes after parents_ is filled, because Problems compares it with the authored names. A mixer
  // without a path logs nothing.
  if (!Path().empty())
    for (const auto& [pointer, message] : Problems())
      Log::Warning("Mixer '" + name + "': " + message, this);
}

bool Mixer::SetParameter(std::string_view name, float dB) {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name != name) continue;
    // Sizes differ when the tables have not been built for these parameters. They must be built
    // before the write, since OnAfterLoad puts the authored values back into current_.
    if (current_.size() != parameters_.size()) OnAfterLoad();
    // Infinity of either sign and NaN become silence, so no gain turns infinite or NaN.
    current_[i] = std::isfinite(dB) ? dB : kSilentDb;
    dirty_ = true;
    return true;
  }
  return false;
}

bool Mixer::GetParameter(std::string_view name, float& dB) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name != name) continue;
    // Before the tables are built the authored value is given. For an unknown name dB is left as
    // it was.
    dB = i < current_.size() ? current_[i] : parameters_[i].value;
    return true;
  }
  return false;
}

void Mixer::ResetParameters() {
  for (std::size_t i = 0; i < current_.size(); ++i) current_[i] = parameters_[i].value;
  dirty_ = true;
}

// Fills gains_ with decibels first and converts them in place at the end, so parameters replace
// volumes while both are in decibels. Where two parameters drive one group, the later one wins.
void Mixer::Recompute() const {
  if (parents_.size() != groups_.size()) const_cast<Mixer*>(this)->OnAfterLoad();
  std::vector<float>& own = gains_;
  for (std::size_t g = 0; g < groups_.size(); ++g) own[g] = groups_[g].volume;
  // An exposed parameter takes the place of its group's authored volume.
  for (std::size_t p = 0; p < paramGroups_.size(); ++p)
    if (paramGroups_[p] >= 0) own[static_cast<std::size_t>(paramGroups_[p])] = current_[p];
  for (float& g : own) g = DecibelsToGain(g);
  // Cleared last because OnAfterLoad, which may run above, sets it.
  dirty_ = false;
}

// Multiplies the gains from the group up to the master: a group at -20 dB under a parent at -20 dB
// and a master at 0 dB gives 0.1 × 0.1 × 1 = 0.01. An index outside the groups, such as the -1
// from GroupIndex, gives 1, so the sound plays unchanged.
float Mixer::Gain(int index) const {
  if (index < 0 || index >= static_cast<int>(groups_.size())) return 1.0f;
  if (dirty_) Recompute();
  float gain = 1.0f;
  for (int at = index, steps = 0; at >= 0 && steps <= GroupCount(); at = parents_[at], ++steps)
    gain *= gains_[static_cast<std::size_t>(at)];
  return gain;
}

std::vector<std::pair<std::string, std::string>> Mixer::Problems() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (groups_.empty()) out.emplace_back("/groups", "a mixer needs at least one group (the master)");
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const MixerGroup& g = groups_[i];
    if (GroupIndex(g.name) != static_cast<int>(i))
      out.emplace_back(fmt::format("/groups/{}/name", i), "a second group named '" + g.name + "'");
    if (!Authorable(g.volume))
      out.emplace_back(fmt::format("/groups/{}/volume", i), OutsideRange(g.volume));
    if (i == 0 && !g.parent.empty())
      out.emplace_back("/groups/0/parent", "the first group is the master and has no parent");
    if (i > 0 && !g.parent.empty()) {
      const int parent = GroupIndex(g.parent);
      if (parent < 0)
        out.emplace_back(fmt::format("/groups/{}/parent", i), "no group '" + g.parent + "'");
      else if (i < parents_.size() && parents_[i] != parent)
        out.emplace_back(fmt::format("/groups/{}/parent", i),
                         "group '" + g.name + "' is its own ancestor");
    }
  }
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    const MixerParameter& p = parameters_[i];
    if (GroupIndex(p.group) < 0)
      out.emplace_back(fmt::format("/parameters/{}/group", i),
                       "parameter '" + p.name + "' drives no group '" + p.group + "'");
    if (!Authorable(p.value))
      out.emplace_back(fmt::format("/parameters/{}/value", i), OutsideRange(p.value));
    for (std::size_t j = 0; j < i; ++j)
      if (parameters_[j].name == p.name)
        out.emplace_back(fmt::format("/parameters/{}/name", i),
                         "a second parameter named '" + p.name + "'");
  }
  return out;
}

namespace {
// The initialiser registers the check during static initialisation, which lets ValidateAssets
// report the same faults that loading logs.
const bool kMixerChecked = ContentChecks::Add<Mixer>([](const Mixer& mixer, CheckReport& report) {
  for (auto& [pointer, message] : mixer.Problems()) report.Add(pointer, message);
});
}  // namespace

}  // namespace engine

ENGINE_FIELDS(engine::MixerGroup, void) {
  t.Field("name", &engine::MixerGroup::name);
  t.Field("parent", &engine::MixerGroup::parent);
  // In decibels, as is a parameter's value below.
  t.Field("volume", &engine::MixerGroup::volume);
}

ENGINE_FIELDS(engine::MixerParameter, void) {
  t.Field("name", &engine::MixerParameter::name);
  t.Field("group", &engine::MixerParameter::group);
  t.Field("value", &engine::MixerParameter::value);
}

ENGINE_FIELDS(engine::Mixer, engine::Asset) {
  // The two authored lists are the whole table; parents, parameter groups and gains are derived
  // from them in OnAfterLoad.
  t.Field("groups", &engine::Mixer::groups_);
  t.Field("parameters", &engine::Mixer::parameters_);
}

ENGINE_FIELDS(engine::MixerOutput, void) {
  // With no mixer set, AudioSystem plays the source at a group gain of 1.
  t.Field("mixer", &engine::MixerOutput::mixer);
  t.Field("group", &engine::MixerOutput::group);
}
