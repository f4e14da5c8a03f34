/*
 * Holds the ordered layer names in the current Services object, where a layer's rank is its index
 * in the list. Apply swaps in a cleaned list and raises the generation, which makes CachedRank
 * look its callers' names up again.
 */
#include "engine/core/SortingLayers.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

struct State {
  std::vector<std::string> names{SortingLayers::kDefault};
  int defaultRank = 0;
  unsigned generation = 1;  // 0 means "never looked up" in the components' caches
};

State& Current() {
  return Services::Of<State>();
}

}  // namespace

int SortingLayers::Rank(std::string_view name) {
  const auto& names = Current().names;
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int SortingLayers::DefaultRank() {
  return Current().defaultRank;
}

const std::vector<std::string>& SortingLayers::Names() {
  return Current().names;
}

std::vector<std::string> SortingLayers::Clean(const std::vector<std::string>& names,
                                              std::vector<std::string>* faults) {
  std::vector<std::string> clean;
  clean.reserve(names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Faults carry the index in the input, not in the result: "Back", "", "Back" reports /1 and
    // /2, and gives "Default", "Back".
    if (names[i].empty()) {
      if (faults) faults->push_back(fmt::format("/{}: a sorting layer needs a name", i));
    } else if (std::find(clean.begin(), clean.end(), names[i]) != clean.end()) {
      if (faults)
        faults->push_back(fmt::format("/{}: sorting layer \"{}\" is named twice", i, names[i]));
    } else {
      clean.push_back(names[i]);
    }
  }
  if (std::find(clean.begin(), clean.end(), kDefault) == clean.end()) {
    // An empty list gets "Default" without a fault, as it asks for nothing else.
    if (faults && !names.empty())
      faults->push_back(fmt::format(": no sorting layer \"{}\"; it is drawn first", kDefault));
    clean.insert(clean.begin(), kDefault);
  }
  return clean;
}

void SortingLayers::Apply(const std::vector<std::string>& names) {
  State& state = Current();
  state.names = Clean(names);
  // Needs the new names in place, since Rank searches them; Clean has made sure "Default" is
  // found.
  state.defaultRank = Rank(kDefault);
  ++state.generation;
}

void SortingLayers::Reset() {
  Apply({});
}

int SortingLayers::CachedRank(std::string_view name, int& rank, unsigned& generation,
                              const Object& owner) {
  const State& state = Current();
  if (generation == state.generation) return rank;
  // Stored before the lookup is known to succeed, so an unknown name warns once per generation and
  // then reuses the fallback rank. A caller that changes its name must set its generation to 0.
  generation = state.generation;
  rank = Rank(name);
  if (rank < 0) {
    Log::Warning(fmt::format("'{}': no sorting layer \"{}\"; it draws on \"{}\"",
                             owner.DisplayName(), name, kDefault),
                 &owner);
    rank = state.defaultRank;
  }
  return rank;
}

}  // namespace engine
