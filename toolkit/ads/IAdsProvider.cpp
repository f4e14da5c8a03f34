/*
 * Registers the provider base as a component without fields.
 */
#include "toolkit/ads/IAdsProvider.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::Ads::IAdsProvider, engine::Component) {}
