/*
 * Registers the list's one stored field, whose order decides locale preference.
 */
#include "toolkit/localization/LocalesList.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::Localization::LocalesList, engine::Asset) {
  t.Field("locales", &Varn::LumoToolkit::Localization::LocalesList::locales);
}
