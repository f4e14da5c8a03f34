#include "toolkit/ui/UIInputBlocker.h"

ENGINE_FIELDS(Varn::LumoToolkit::UIInputBlocker, engine::Component) {}
