#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "toolkit/audio/SFX.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIMoveToTarget.h"

class AppController;

namespace engine {
class Transform;
}

/// The coin counter of the HUD: counts to the saved coin total, and for every coin won in a
/// run pops a pooled coin where the target was and flies it to the counter. Coins of one win
/// are spread over at most `maxPoppingCoinGroupDuration`, and wins queue behind each other.
/// A win sounds once, and each coin sounds again as it lands.
class UICoins : public engine::Component {
  ENGINE_TYPE(UICoins)

 public:
  /// Shows the saved total and subscribes to coin changes and wins.
  void Setup(AppController* app);

 private:
  void RefreshCurrency();
  void OnWinCurrency(int count, engine::Transform* from);
  engine::Routine PopCoin(float delay, engine::Transform* from, engine::Vec3 delta);

  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> coinsCounter;
  engine::Ref<Varn::LumoToolkit::UI::UIMoveToTarget> poppingCurrencyPrefab;
  engine::Ref<engine::ui::Rect> currencyTargetPos;
  engine::Ref<engine::Transform> poppingCont;
  float minPoppinCoinDT = 0.0f;
  float maxPoppingCoinGroupDuration = 0.0f;
  engine::Vec3 maxPoppingCoinGroupDelta{0.0f};
  Varn::LumoToolkit::SFX collectCoinSFX;
  Varn::LumoToolkit::SFX collectCoinDoneSFX;
  engine::Ref<AppController> appController;
  double nextPoppingCoinMinTime = 0.0;
};
