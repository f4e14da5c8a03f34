/*
 * Describes a locale asset's stored fields and lets one locale be tried out through the manager
 * singleton, bypassing the language lookup.
 */
#include "toolkit/localization/LocaleDef.h"

#include "engine/assets/TypeRegistry.h"
#include "toolkit/localization/LocalizationManager.h"

namespace Varn::LumoToolkit::Localization {

void LocaleDef::Test() {
  if (const auto& manager = LocalizationManager::Instance()) manager->TestLocale(this);
}

}  // namespace Varn::LumoToolkit::Localization

// Adds no fields of its own: the stored lists come from the base dictionary.
ENGINE_FIELDS(Varn::LumoToolkit::Localization::LocaleDef::KeysDic,
              Varn::LumoToolkit::Persistence::SerializableDictionary<std::string, std::string>) {}

ENGINE_FIELDS(Varn::LumoToolkit::Localization::LocaleDef, engine::Asset) {
  using Varn::LumoToolkit::Localization::LocaleDef;
  t.Field("language", &LocaleDef::language);
  t.Field("languageCode", &LocaleDef::languageCode);
  t.Field("keys", &LocaleDef::keys);
}
