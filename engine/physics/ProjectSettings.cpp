/*
 * Turns the lists of text in the settings asset into layer names, collision masks and draw layers.
 * ToLayerSettings starts from the defaults and replaces what it can read, gathering each problem
 * as a "/pointer: message" string. ApplyFrom logs those strings as warnings and applies the
 * result, while the content check splits the same strings for its report, so both paths depend on
 * that format.
 */
#include "engine/physics/ProjectSettings.h"

#include "engine/assets/TypeRegistry.h"

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecks.h"
#include "engine/core/Log.h"
#include "engine/core/SortingLayers.h"

namespace engine {
namespace {

// With a null list the message is dropped, so callers may convert without collecting faults.
void Fault(std::vector<std::string>* faults, std::string text) {
  if (faults) faults->push_back(std::move(text));
}

void AddSortingFaults(const ProjectSettings& settings, std::vector<std::string>& faults) {
  std::vector<std::string> sorting;
  (void)SortingLayers::Clean(settings.sortingLayers, &sorting);
  for (const std::string& fault : sorting) faults.push_back("/sortingLayers" + fault);
}

// Validation (`--validate`) reports the same faults that applying the settings falls back on.
const bool kChecked =
    ContentChecks::Add<ProjectSettings>([](const ProjectSettings& settings, CheckReport& report) {
      std::vector<std::string> faults;
      (void)settings.ToLayerSettings(&faults);
      AddSortingFaults(settings, faults);
      for (const std::string& fault : faults) {
        // Splits at the first ": ", so "/collisionMatrix/3: needs 32 characters" becomes the
        // pointer "/collisionMatrix/3" and the message after it.
        const auto colon = fault.find(": ");
        report.Add(fault.substr(0, colon), fault.substr(colon + 2));
      }
    });

}  // namespace

LayerSettings ProjectSettings::ToLayerSettings(std::vector<std::string>* faults) const {
  LayerSettings settings = LayerSettings::Defaults();
  if (layers.size() > static_cast<std::size_t>(Layers::kCount))
    Fault(faults, fmt::format("/layers: {} names given; there are 32 layers", layers.size()));
  // Overwrites default names too: with 3 names given, indices 3 to 31 become empty. Names past the
  // last layer are ignored.
  for (int i = 0; i < Layers::kCount; ++i)
    settings.names[i] = i < static_cast<int>(layers.size()) ? layers[i] : std::string();

  if (collisionMatrix.empty()) return settings;
  if (collisionMatrix.size() != static_cast<std::size_t>(Layers::kCount)) {
    Fault(faults,
          fmt::format("/collisionMatrix: {} rows given; it needs 32", collisionMatrix.size()));
  }
  // Stops at the shorter of the two sizes: surplus rows are ignored, and layers without a row keep
  // their default mask.
  for (int a = 0; a < Layers::kCount && a < static_cast<int>(collisionMatrix.size()); ++a) {
    const std::string& row = collisionMatrix[a];
    if (row.size() != static_cast<std::size_t>(Layers::kCount) ||
        row.find_first_not_of("01") != std::string::npos) {
      Fault(faults, fmt::format("/collisionMatrix/{}: needs 32 characters, each 0 or 1", a));
      continue;
    }
    std::uint32_t mask = 0;
    // Column b becomes bit b: a row starting "101" with zeros after it gives mask 5.
    for (int b = 0; b < Layers::kCount; ++b)
      if (row[b] == '1') mask |= 1u << b;
    settings.collisionMasks[a] = mask;
  }
  return settings;
}

bool ProjectSettings::ApplyFrom(AssetDatabase& database) {
  const ProjectSettings* settings = database.Load<ProjectSettings>(kPath);
  if (!settings) {
    Log::Warning(fmt::format("No usable {}; the layers keep their defaults", kPath));
    return false;
  }
  std::vector<std::string> faults;
  const LayerSettings layerSettings = settings->ToLayerSettings(&faults);
  AddSortingFaults(*settings, faults);
  for (const std::string& fault : faults) Log::Warning(std::string(kPath) + ": " + fault);
  Layers::Apply(layerSettings);
  SortingLayers::Apply(settings->sortingLayers);
  return true;
}

}  // namespace engine

// Values are bound as raw lists; their contents are checked only on conversion.
ENGINE_FIELDS(engine::ProjectSettings, engine::Asset) {
  t.Field("layers", &engine::ProjectSettings::layers);
  t.Field("collisionMatrix", &engine::ProjectSettings::collisionMatrix);
  t.Field("sortingLayers", &engine::ProjectSettings::sortingLayers);
}
