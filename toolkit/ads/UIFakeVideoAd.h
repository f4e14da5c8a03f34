#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "toolkit/ads/AdResult.h"

namespace Varn::LumoToolkit::Ads {

/// A full-screen placeholder that stands in for a video ad: hidden until Show, it fills its
/// gauge and counts down over `duration` seconds of real time (the game's time scale does not
/// matter), then shows its close button. Closing answers Finished; skipping, where allowed,
/// answers Skipped at any time. Each shown ad is answered once.
class UIFakeVideoAd : public engine::Component {
  ENGINE_TYPE(UIFakeVideoAd)

 public:
  /// Activates the panel and starts the ad; `callback` gets its result.
  void Show(AdCallback callback);
  /// Closes the ad as watched (the close button's action).
  void Finish();
  /// Closes the ad as skipped, when `canSkip` (the skip control's action).
  void Skip();

  /// Seconds of real time the placeholder must be watched.
  float Duration() const { return duration; }
  bool CanSkip() const { return canSkip; }

 protected:
  void OnFrame() override;

 private:
  // Hides the panel, then answers the ad being shown with `result`.
  void Close(AdResult result);
  double RealNow() const;

  AdCallback callback;
  float duration = 5.0f;
  bool canSkip = true;
  engine::Ref<engine::ui::Image> gaugeImage;
  engine::Ref<engine::SceneObject> finishButton;
  /// Shows the whole seconds left; optional.
  engine::Ref<engine::ui::Text> countdownText;
  double startTime = 0.0;
  int shownSeconds = -1;
};

}  // namespace Varn::LumoToolkit::Ads
