/*
 * Setup moves the panel's own transform, then passes the score to the counter's Init, which shows
 * it without counting or triggers.
 */
#include "toolkit/ui/UIBestScorePanel.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Transform.h"

namespace Varn::LumoToolkit {

void UIBestScorePanel::Setup(engine::Vec3 position, int score) {
  GetTransform().SetPosition(position);
  scoreCounter->Init(score);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::UIBestScorePanel, engine::Component) {
  t.Field("scoreCounter", &Varn::LumoToolkit::UIBestScorePanel::scoreCounter);
}
