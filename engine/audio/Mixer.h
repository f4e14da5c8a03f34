#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"

namespace engine {

/// One group of a mixer: its "name", its "parent" group ("" under the first group, which is
/// the master) and its "volume" in dB (0 is unchanged, -80 and below silent; authored volumes
/// lie in -80 to 20).
struct MixerGroup {
  std::string name;
  std::string parent;
  float volume = 0.0f;
};

/// A float a mixer exposes by "name": the volume in dB of "group", starting at "value" (authored
/// in -80 to 20; SetParameter takes any value).
struct MixerParameter {
  std::string name;
  std::string group;
  float value = 0.0f;
};

/// The mixer asset (`"type": "Mixer"`): a tree of groups whose volumes multiply down the tree,
/// and exposed parameters that set group volumes. Sources play into a group (MixerOutput).
/// Parameter values are live state of the loaded asset, shared by whatever plays through it.
class Mixer final : public Asset {
  ENGINE_TYPE(Mixer)

 public:
  /// Sets the exposed parameter `name` to `dB`; false (nothing changes) for a name it does not
  /// expose.
  bool SetParameter(std::string_view name, float dB);
  /// Reads the exposed parameter `name` into `dB`; false for a name it does not expose.
  bool GetParameter(std::string_view name, float& dB) const;
  /// Puts every exposed parameter back to its authored value.
  void ResetParameters();

  /// Index of the group `name`, or -1.
  int GroupIndex(std::string_view name) const;
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  const std::vector<MixerGroup>& Groups() const { return groups_; }
  const std::vector<MixerParameter>& Parameters() const { return parameters_; }
  /// Linear gain of group `index` with its ancestors', 0–1 and above; 1 for -1 or a bad index.
  float Gain(int index) const;

  /// The faults of the tree (missing groups, loops, a parameter bound to a missing group) and
  /// authored volumes outside -80 to 20 dB, each a JSON pointer and a reason.
  std::vector<std::pair<std::string, std::string>> Problems() const;

  /// Links the tree after loading.
  void OnAfterLoad();

  /// dB to linear gain; -80 dB and below give 0.
  static float DecibelsToGain(float dB);

 private:
  void Recompute() const;

  std::vector<MixerGroup> groups_;
  std::vector<MixerParameter> parameters_;
  std::vector<int> parents_;      // per group, -1 for the master
  std::vector<int> paramGroups_;  // per parameter, -1 when its group is missing
  std::vector<float> current_;    // per parameter, dB
  mutable std::vector<float> gains_;
  mutable bool dirty_ = true;
};

/// Where a source plays: a group of a mixer. Empty: straight to the listener.
struct MixerOutput {
  Ref<Mixer> mixer;
  std::string group;
};

}  // namespace engine
