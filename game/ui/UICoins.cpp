/*
 * Shows the coin counter and the coins that fly to it. Setup must come first, as it stores the app
 * controller and subscribes to its events. A win goes to OnWinCurrency, which starts one PopCoin
 * routine per coin at staggered times; each takes a coin from the pool, places it over its source
 * and sends it to the counter. The number shown travels separately, through onCurrenciesChanged
 * and RefreshCurrency, and does not wait for coins to land.
 */
#include "game/ui/UICoins.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "toolkit/pooling/PoolsManager.h"

namespace {

// Puts `rect` over the screen projection of `world`; left where it is when the point is
// behind the camera (or there is no camera). Canvas world positions are screen pixels.
void AlignToWorldPosition(engine::ui::Rect& rect, engine::Vec3 world) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vec3 screen = camera->WorldToScreen(world);
  if (screen.z < 0.0f) return;
  engine::Transform& transform = rect.GetTransform();
  // The rect keeps its own z, since the projected z is a depth from the camera and not a canvas
  // position.
  transform.SetPosition(engine::Vec3(screen.x, screen.y, transform.Position().z));
}

}  // namespace

// Call once with a controller whose coreGame is set: each call adds another pair of listeners, and
// a second pair would pop every coin twice.
void UICoins::Setup(AppController* app) {
  appController = app;
  RefreshCurrency();
  coinsCounter->Init(appController->GetCurrencies());
  appController->onCurrenciesChanged.Add([self = engine::Ref<UICoins>(this)] {
    if (self) self->RefreshCurrency();
  });
  appController->coreGame->currenciesController.onWinCurrencies.Add(
      [self = engine::Ref<UICoins>(this)](int count, engine::Transform* from) {
        if (self) self->OnWinCurrency(count, from);
      });
}

void UICoins::RefreshCurrency() {
  coinsCounter->SetTargetValue(appController->GetCurrencies());
}

void UICoins::OnWinCurrency(int count, engine::Transform* from) {
  float spacing = minPoppinCoinDT;
  // Large groups are squeezed into the maximum duration, and minPoppinCoinDT is the widest gap.
  // With a duration of 1 s and a gap of 0.1 s, 5 coins stay 0.1 s apart (0.2 is clamped), while 20
  // coins are 0.05 s apart. The gap must not be negative, or the clamp's bounds would cross.
  if (count >= 2)
    spacing =
        std::clamp(maxPoppingCoinGroupDuration / static_cast<float>(count), 0.0f, minPoppinCoinDT);
  // The first coin pops exactly at the source; later ones are scattered around it.
  engine::Vec3 offset(0.0f);
  for (int i = 0; i < count; ++i) {
    const double now = GetClock().Now();
    // The next free time is shared by all wins, so a new group queues behind one still popping. At
    // time 10 with a next free time of 10.3, this coin waits 0.3 s and the following one may pop
    // at 10.3 plus the spacing.
    const double delay = nextPoppingCoinMinTime > now ? nextPoppingCoinMinTime - now : 0.0;
    StartRoutine(PopCoin(static_cast<float>(delay), from, offset));
    const engine::Vec3& m = maxPoppingCoinGroupDelta;
    offset =
        engine::Vec3(engine::Random::LooksRange(-m.x, m.x), engine::Random::LooksRange(-m.y, m.y),
                     engine::Random::LooksRange(-m.z, m.z));
    nextPoppingCoinMinTime = now + delay + spacing;
  }
  // Played once per win, not once per coin.
  collectCoinSFX.Play(&GetTransform());
}

engine::Routine UICoins::PopCoin(float delay, engine::Transform* from, engine::Vec3 delta) {
  // Taken now: the source may move or go before the coin pops.
  const engine::Vec3 source = from ? from->Position() : engine::Vec3(0.0f);
  // A wait of 0 would still hold the coin to the next frame, a spacing too late.
  if (delay > 0.0f) co_await engine::Wait(delay);
  auto* coin = Varn::LumoToolkit::Pooling::PoolsManager::InstantiatePrefab(
      poppingCurrencyPrefab.Get(), poppingCont.TryGet());
  // With no coin from the pool, this one is skipped; the counter's value is unaffected.
  if (!coin) co_return;
  auto keys = coin->xCurve.Keys();
  if (!keys.empty()) {
    // A random slope into the last key bends each coin's path differently.
    keys.back().inTangent = engine::Random::LooksRange(0.0f, 5.0f);
    coin->xCurve.SetKeys(std::move(keys));
  }
  if (auto* rect = coin->Get<engine::ui::Rect>()) AlignToWorldPosition(*rect, source + delta);
  coin->target = currencyTargetPos;
  // Activated only once it has its place and target, so it does not appear where its last flight
  // ended.
  coin->Owner().SetActive(true);
  // For this landing only: a pooled coin taken again subscribes afresh.
  auto landing = std::make_shared<engine::ListenerId>(0);
  *landing =
      coin->onMoveDone.Add([self = engine::Ref<UICoins>(this), coin = engine::Ref(coin), landing] {
        if (coin) coin->onMoveDone.Remove(*landing);
        if (self) self->collectCoinDoneSFX.Play(&self->GetTransform());
      });
  // Started after subscribing, so that even a move that ends at once is heard.
  coin->StartMove();
}

ENGINE_FIELDS(UICoins, engine::Component) {
  t.Field("coinsCounter", &UICoins::coinsCounter);
  t.Field("poppingCurrencyPrefab", &UICoins::poppingCurrencyPrefab);
  t.Field("currencyTargetPos", &UICoins::currencyTargetPos);
  t.Field("poppingCont", &UICoins::poppingCont);
  t.Field("minPoppinCoinDT", &UICoins::minPoppinCoinDT);
  t.Field("maxPoppingCoinGroupDuration", &UICoins::maxPoppingCoinGroupDuration);
  t.Field("maxPoppingCoinGroupDelta", &UICoins::maxPoppingCoinGroupDelta);
  t.Field("collectCoinSFX", &UICoins::collectCoinSFX);
  t.Field("collectCoinDoneSFX", &UICoins::collectCoinDoneSFX);
}
