#include "toolkit/ui/UIUtils.h"

namespace Varn::LumoToolkit {

bool UIUtils::IsInputBlocked(engine::Vec2 inputPos) {
  // The UI layer's pointer ray cast answers this once it is in; until then no element exists
  // that could swallow a touch.
  (void)inputPos;
  return false;
}

}  // namespace Varn::LumoToolkit
