/*
 * Keeps the row of section markers in step with the core controller. Setup subscribes to its
 * events, InitSections rebuilds the row from the current level's prefabs, and RefreshSections
 * recolours nothing itself but tells each marker whether it is current and whether it is complete.
 * Setup must come first, as the other two read appController.
 */
#include "game/ui/UILevelSectionsProgression.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/assets/Clone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/LevelNumber.h"

void UILevelSectionsProgression::Setup(AppController* app) {
  appController = app;
  CoreController& core = *appController->coreGame;
  core.onSectionCompleted.Add([self = engine::Ref<UILevelSectionsProgression>(this)] {
    if (self) self->RefreshSections(true);
  });
  core.onSectionChanged.Add([self = engine::Ref<UILevelSectionsProgression>(this)] {
    if (self) self->RefreshSections(false);
  });
}

void UILevelSectionsProgression::InitSections() {
  const std::int64_t level = appController->GetPlayerLevel();
  startSection->SetLevel(LevelNumber(level));
  // The start marker is never the current one and always counts as complete.
  startSection->Refresh(false, true);
  engine::SceneObject& container = sectionsCont->Owner();
  for (int i = 0; i < container.ChildCount(); ++i) engine::Destroy(container.Child(i));
  // Drops the references to the destroyed markers before new ones are added.
  sections.clear();
  const int count = static_cast<int>(appController->coreGame->CurrentLevelPrefabs().size());
  for (int i = 0; i < count; ++i) {
    UISection* marker = engine::Clone(sectionPrefab.Get(), &container);
    if (!marker) continue;
    // Only the last marker carries a number, that of the level after this one.
    if (i == count - 1) marker->SetLevel(LevelNumber(level, 1));
    sections.emplace_back(marker);
  }
  RefreshSections(false);
}

void UILevelSectionsProgression::RefreshSections(bool currentComplete) {
  const int current = appController->coreGame->CurrentSectionIndex();
  for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
    if (!sections[i]) continue;
    // With three sections and index 1, a completion event marks 0 and 1 complete while 1 stays
    // current; once the index is 2, the change event moves current to the last marker.
    sections[i]->Refresh(i == current, i < current || (currentComplete && i == current));
  }
}

ENGINE_FIELDS(UILevelSectionsProgression, engine::Component) {
  t.Field("startSection", &UILevelSectionsProgression::startSection);
  t.Field("sectionPrefab", &UILevelSectionsProgression::sectionPrefab);
  t.Field("sectionsCont", &UILevelSectionsProgression::sectionsCont);
}
