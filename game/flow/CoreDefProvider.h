#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CoreDef;

/// Marks a scene subtree whose gameplay components use `coreDef`.
class CoreDefProvider : public engine::Component {
 public:
  /// The tuning asset (owned by the asset database).
  engine::Ref<CoreDef> coreDef;
};
