#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/BoundEvent.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

// Components and assets for the field-table, loader and clone tests.
namespace fixture {

/// Records the calls it receives, in one shared journal.
std::vector<std::string>& Journal();

/// A tuning asset.
class TuningDef : public engine::Asset {
  ENGINE_TYPE(TuningDef)
 public:
  float speed = 1.0f;
  std::vector<int> levels;
  engine::Ref<engine::SceneObject> prefab;
};

/// An asset with no fields.
class EmptyDef : public engine::Asset {};

/// A component with references of every shape, methods and a bound event.
class Probe : public engine::Component {
  ENGINE_TYPE(Probe)
 public:
  struct Link {
    engine::Ref<engine::Transform> where;
    int weight = 1;
  };

  int difficulty = 0;
  engine::Ref<Probe> buddy;
  engine::Ref<engine::SceneObject> object;
  std::vector<engine::Ref<engine::Transform>> waypoints;
  std::vector<Link> links;
  engine::Ref<TuningDef> tuning;
  engine::BoundEvent<> onPoke;
  engine::BoundEvent<int> onCount;

  void Poke() { Journal().push_back(owner() + ".Poke"); }
  void SetDifficulty(int value) { difficulty = value; }
  void Say(const std::string& text) { Journal().push_back(owner() + ".Say " + text); }
  void Scale(float factor) { Journal().push_back(owner() + ".Scale " + std::to_string(factor)); }
  int Lowest() const { return lowest_; }
  void SetLowest(int value) { lowest_ = value; }
  int Hidden() const { return hidden_; }
  void SetHidden(int value) { hidden_ = value; }

  void OnCreate() override { Journal().push_back(owner() + ".OnCreate " + Seen()); }
  void OnEnabled() override { Journal().push_back(owner() + ".OnEnabled"); }
  void OnFrame() override {}
  void OnEdited() override { Journal().push_back(owner() + ".OnEdited " + Seen()); }

 private:
  std::string owner() const { return Owner().name; }
  std::string Seen() const;
  int lowest_ = 0;  // runtime only
  int hidden_ = 0;  // stored, not authored
};

/// A component derived from another: base fields first.
class BigProbe : public Probe {
  ENGINE_TYPE(BigProbe)
 public:
  float size = 2.0f;
  void Grow() { size *= 2; }
};

}  // namespace fixture
