#include "toolkit/ads/IAdsProvider.h"

ENGINE_FIELDS(Varn::LumoToolkit::Ads::IAdsProvider, engine::Component) {}
