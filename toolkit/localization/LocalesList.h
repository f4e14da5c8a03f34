#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "toolkit/localization/LocaleDef.h"

namespace Varn::LumoToolkit::Localization {

/// The game's locales in order of preference: the first with a wanted language wins, and the
/// first entry is the default. A configuration asset.
class LocalesList : public engine::Asset {
 public:
  std::vector<engine::Ref<LocaleDef>> locales;
};

}  // namespace Varn::LumoToolkit::Localization
