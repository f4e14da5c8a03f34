/*
 * Translates the core game's start, win and game-over events into analytics progression events.
 * OnStart subscribes to the three events, starts the social service and sets the build version.
 * Each handler then sends a pair, one event for the game as a whole and one for the level, reading
 * level and score from the core game at that moment.
 */
#include "game/services/AnalyticsController.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/platform/Analytics.h"
#include "engine/platform/Social.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/LevelNumber.h"
#include "game/progress/ScoreController.h"
#include "toolkit/utils/VersionUtils.h"

using engine::Analytics;
using engine::ProgressionStatus;

namespace {
constexpr const char* kGameProgression = "game";
}

void AnalyticsController::SubscribeMediationImpressions(const ImpressionCallback& callback) {
  (void)callback;
}

void AnalyticsController::SubscribeNetworkImpressions(const ImpressionCallback& callback) {
  (void)callback;
}

void AnalyticsController::SubscribeExchangeImpressions(const ImpressionCallback& callback) {
  (void)callback;
}

void AnalyticsController::OnStart() {
  // Both app and its coreGame must be set before this component starts.
  CoreController& core = *app->coreGame;
  // The core game may raise its events after this component is gone; the captured reference then
  // tests false and the event is ignored.
  core.onGameStarted.Add([self = engine::Ref<AnalyticsController>(this)] {
    if (self) self->OnGameStarted();
  });
  core.onGameWon.Add([self = engine::Ref<AnalyticsController>(this)] {
    if (self) self->OnGameWon();
  });
  core.onGameOver.Add([self = engine::Ref<AnalyticsController>(this)] {
    if (self) self->OnGameOver();
  });

  engine::Social::Init();
  // Without built-in version data (a test scene) events carry the default version.
  const Varn::LumoToolkit::VersionData fallback;
  const Varn::LumoToolkit::VersionData* version = Varn::LumoToolkit::VersionUtils::GetVersionData();
  Analytics::SetBuildVersion((version ? *version : fallback).GetVersionName());
}

// A start carries no score, unlike the win and game-over events. For level index 4 the second
// event is named "level_5".
void AnalyticsController::OnGameStarted() {
  Analytics::ProgressionEvent(ProgressionStatus::Start, kGameProgression);
  Analytics::ProgressionEvent(ProgressionStatus::Start, "level_" + GetLevelTrackingIndex());
}

void AnalyticsController::OnGameWon() {
  Analytics::ProgressionEvent(ProgressionStatus::Complete, kGameProgression, Score());
  Analytics::ProgressionEvent(ProgressionStatus::Complete, "level_" + GetLevelTrackingIndex(),
                              Score());
}

void AnalyticsController::OnGameOver() {
  Analytics::ProgressionEvent(ProgressionStatus::Fail, kGameProgression, Score());
  Analytics::ProgressionEvent(ProgressionStatus::Fail, "level_" + GetLevelTrackingIndex(), Score());
}

// Reads the current index when called, so the core game must raise its events while that index
// still names the level being reported; advancing it first would credit the next level.
std::string AnalyticsController::GetLevelTrackingIndex() const {
  return std::to_string(LevelNumber(app->coreGame->CurrentLevelIdx()));
}

int AnalyticsController::Score() const {
  // The low 32 bits of the level's score.
  return static_cast<int>(static_cast<std::uint32_t>(app->coreGame->scoreController->Score()));
}

ENGINE_FIELDS(AnalyticsController, engine::Component) {
  t.Field("app", &AnalyticsController::app);
}
