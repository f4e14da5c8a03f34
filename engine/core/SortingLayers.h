#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

/// The project's draw layers, in drawing order: meshes on a lower-ranked layer are drawn
/// before those on a higher one. Shared by every runtime of a session (kept in the current
/// Services object); main thread only. Starts as the single layer "Default".
class SortingLayers {
 public:
  /// The layer every mesh draws on unless told otherwise; always present.
  static constexpr const char* kDefault = "Default";

  /// Rank (0 = drawn first) of the layer called `name`, or -1 when there is none.
  static int Rank(std::string_view name);
  /// Rank of "Default".
  static int DefaultRank();
  /// Every layer name, lowest rank first.
  static const std::vector<std::string>& Names();

  /// The layer list `names` gives, and what is wrong with it appended to `faults` as
  /// "/index: what is wrong" (": what is wrong" for the list as a whole): empty and repeated names
  /// are dropped, and "Default" goes first when missing.
  static std::vector<std::string> Clean(const std::vector<std::string>& names,
                                        std::vector<std::string>* faults = nullptr);
  /// Replaces the list with Clean(names); cached ranks look again.
  static void Apply(const std::vector<std::string>& names);
  /// Back to the single layer "Default" (tests).
  static void Reset();

  /// For components that cache their layer's rank: the rank of `name`, looked up again only
  /// when `generation` is stale (0 forces a lookup). An unknown name gives "Default"'s rank
  /// and one warning naming `owner` per lookup.
  static int CachedRank(std::string_view name, int& rank, unsigned& generation,
                        const Object& owner);
};

}  // namespace engine
