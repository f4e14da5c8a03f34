#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/UISection.h"

class AppController;

namespace engine {
class Transform;
}

/// The in-game row of markers: a start marker with the level's number, then one marker per
/// section, the last with the next level's number; rebuilt when a level starts, refreshed on
/// the core controller's section events.
class UILevelSectionsProgression : public engine::Component {
  ENGINE_TYPE(UILevelSectionsProgression)

 public:
  /// Stores `app` and follows its core controller's section events.
  void Setup(AppController* app);
  /// Rebuilds the row for the level about to be played.
  void InitSections();
  /// The markers of the current level, in section order.
  const std::vector<engine::Ref<UISection>>& Sections() const { return sections; }

 private:
  void RefreshSections(bool currentComplete);

  engine::Ref<UISection> startSection;
  engine::Ref<UISection> sectionPrefab;
  engine::Ref<engine::Transform> sectionsCont;
  std::vector<engine::Ref<UISection>> sections;
  engine::Ref<AppController> appController;
};
