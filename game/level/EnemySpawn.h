#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AI;
class CoreDef;
class Section;

/// A marker inside a section where an enemy appears.
class EnemySpawn : public engine::Component {
  ENGINE_TYPE(EnemySpawn)

 public:
  /// The kind of enemy this marker brings: its character template; empty: the tuning's
  /// dollPrefab.
  engine::Ref<AI> prefab;

  /// Copies the marker's enemy template (or else the tuning's) beside this marker (same
  /// parent), at the marker's world position and rotation. The copy is owned by that parent.
  AI* Spawn(const CoreDef& def);
  void SetSection(Section* s) { section = s; }
  /// The section the marker was last bound to; may be empty.
  Section* GetSection() const { return section.TryGet(); }

 private:
  engine::Ref<Section> section;
};
