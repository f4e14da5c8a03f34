#include "toolkit/ads/UIFakeVideoAd.h"

#include "engine/assets/TypeRegistry.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Clock.h"

namespace Varn::LumoToolkit::Ads {

double UIFakeVideoAd::RealNow() const {
  return GetClock().RealNow();
}

void UIFakeVideoAd::Show(AdCallback newCallback) {
  Owner().SetActive(true);
  callback = std::move(newCallback);
  startTime = RealNow();
  shownSeconds = -1;
  if (engine::ui::Image* gauge = gaugeImage.TryGet()) gauge->fillAmount = 0.0f;
  if (engine::SceneObject* button = finishButton.TryGet()) button->SetActive(false);
}

void UIFakeVideoAd::OnFrame() {
  const double elapsed = RealNow() - startTime;
  // A zero duration is watched at once, not divided by.
  const float progress = duration > 0.0f ? static_cast<float>(elapsed / duration) : 1.0f;
  if (engine::ui::Image* gauge = gaugeImage.TryGet())
    gauge->fillAmount = progress < 1.0f ? progress : 1.0f;
  if (engine::SceneObject* button = finishButton.TryGet()) button->SetActive(progress >= 1.0f);
  if (engine::ui::Text* text = countdownText.TryGet()) {
    const int seconds =
        progress >= 1.0f ? 0 : static_cast<int>(std::ceil(static_cast<double>(duration) - elapsed));
    if (seconds != shownSeconds) {
      shownSeconds = seconds;
      text->SetText(std::to_string(seconds));
      text->Owner().SetActive(seconds > 0);
    }
  }
}

void UIFakeVideoAd::Finish() {
  Close(AdResult::Finished);
}

void UIFakeVideoAd::Skip() {
  if (canSkip) Close(AdResult::Skipped);
}

void UIFakeVideoAd::Close(AdResult result) {
  // Taken before answering: a second press, or a listener that shows the next ad on this
  // panel, never gets the same ad's answer twice, and the next ad is not hidden by this one.
  AdCallback answer = std::move(callback);
  callback = nullptr;
  Owner().SetActive(false);
  if (answer) answer(result);
}

}  // namespace Varn::LumoToolkit::Ads

ENGINE_FIELDS(Varn::LumoToolkit::Ads::UIFakeVideoAd, engine::Component) {
  using Varn::LumoToolkit::Ads::UIFakeVideoAd;
  t.Field("duration", &UIFakeVideoAd::duration);
  t.Field("canSkip", &UIFakeVideoAd::canSkip);
  t.Field("gaugeImage", &UIFakeVideoAd::gaugeImage);
  t.Field("finishButton", &UIFakeVideoAd::finishButton);
  t.Field("countdownText", &UIFakeVideoAd::countdownText);
  t.Method("Finish", &UIFakeVideoAd::Finish);
  t.Method("Skip", &UIFakeVideoAd::Skip);
}
