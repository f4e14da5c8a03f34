#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class CoreDef;

/// The root of a section template: the waypoints the rig walks, in order, and the enemy spawn
/// markers below it. Once placed, Setup measures it and binds its markers.
class Section : public engine::Component {
  ENGINE_TYPE(Section)

 public:
  /// Difficulty class the level generator draws by.
  int difficulty = 0;
  /// Unused by play.
  bool loopWaypoints = false;
  /// The rig stops at each waypoint until told to go on.
  bool waitForNextWaypointExplicit = false;
  /// Unused by play.
  bool doubleAimRadiusSphere = false;
  /// Waypoints in walking order; the first is the start, the last the end.
  std::vector<engine::Ref<engine::Transform>> playerWaypoints;
  /// Extra gap before this section when laid out after another, metres.
  float addDistance = 0.0f;
  /// Activated by OnComplete; may be empty.
  engine::Ref<engine::SceneObject> toActivateOnComplete;

  /// The first waypoint; throws std::out_of_range without waypoints.
  engine::Transform& Start() const;
  /// The last waypoint; throws std::out_of_range without waypoints.
  engine::Transform& End() const;
  /// Lowest world height among the waypoints, as of the last Setup.
  float LowestPointY() const { return lowestPointY; }

  /// Once the section is placed: measures LowestPointY and binds the active spawn markers.
  void Setup(const CoreDef& def);
  /// Activates toActivateOnComplete when it is set.
  void OnComplete();
  /// Authoring command: restarts the game on a level made of this section.
  void Test();
  /// Restarts the game on the initial section, `b` and the final section, through the app
  /// controller; does nothing without one.
  static void TestSection(Section* b);

 private:
  float lowestPointY = 0.0f;
};
