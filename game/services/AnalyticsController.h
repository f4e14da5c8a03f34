#pragma once

#include <functional>
#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AppController;

/// Reports level progression to the analytics service: for every start, win and game over of
/// the core game, one event for the whole game ("game") and one for the level ("level_" and
/// the 1-based level number). Starts the social service.
class AnalyticsController : public engine::Component {
  ENGINE_TYPE(AnalyticsController)

 public:
  /// Receives an ad impression's data as text.
  using ImpressionCallback = std::function<void(const std::string&)>;

  // Impression listeners of the analytics service's ad-network integrations; nothing
  // subscribes, and they do nothing.
  static void SubscribeMediationImpressions(const ImpressionCallback& callback);
  static void SubscribeNetworkImpressions(const ImpressionCallback& callback);
  static void SubscribeExchangeImpressions(const ImpressionCallback& callback);

  void OnStart() override;

 private:
  void OnGameStarted();
  void OnGameWon();
  void OnGameOver();
  std::string GetLevelTrackingIndex() const;
  int Score() const;

  engine::Ref<AppController> app;
};
