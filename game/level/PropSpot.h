#pragma once

#include "engine/core/Component.h"

/// A place beside the walkway where the level's look stands one of its props (a tree, a cactus,
/// a lamp), copied under this marker at warm-up.
class PropSpot : public engine::Component {
 public:
  /// Which of the look's props stands here, wrapped round the look's list.
  int variant = 0;
};
