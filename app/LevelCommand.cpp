#include "app/LevelCommand.h"

#include "app/GameSession.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreController.h"
#include "game/level/Section.h"
#include "game/player/Player.h"

namespace app {
namespace {

std::string Point(engine::Vec3 p) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

int Fail(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  return 2;
}

// The controller keeps its ground to itself; read it the way the inspector does.
const engine::Transform* LowGroundOf(CoreController& core) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindFor(core);
  const engine::FieldInfo* field = type ? type->FindField("lowGround") : nullptr;
  if (!field) return nullptr;
  return static_cast<engine::Ref<engine::Transform>*>(field->Address(type->Cast(&core)))->TryGet();
}

void Print(CoreController& core, const LaunchOptions& options) {
  const auto& level = core.CurrentLevel();
  fmt::print("level {}{}: {} sections, {} enemies\n", options.levelIndex,
             options.seed ? fmt::format(" (seed {})", *options.seed) : std::string(), level.size(),
             core.AllEnemies().size());
  for (std::size_t i = 0; i < level.size(); ++i) {
    const Section& section = *level[i];
    const std::vector<AI*> enemies = section.Owner().FindAllDown<AI>();
    fmt::print("section {} {} difficulty {} start {} end {} enemies {}\n", i, section.Owner().name,
               section.difficulty, Point(section.Start().Position()),
               Point(section.End().Position()), enemies.size());
    for (const AI* enemy : enemies)
      fmt::print("  enemy {} at {}\n", enemy->Owner().name,
                 Point(enemy->GetTransform().Position()));
  }
  if (const engine::Transform* ground = LowGroundOf(core))
    fmt::print("lowGround y {:.2f}\n", ground->Position().y);
}

}  // namespace

int PrintLevel(const LaunchOptions& options) {
  GameSession session;
  if (!session.Load(options)) return Fail(session.Error());
  CoreController& core = session.Core();
  try {
    core.Warmup(options.levelIndex);
  } catch (const std::exception& e) {
    return Fail(fmt::format("level {} could not be built: {}\n", options.levelIndex, e.what()));
  }
  Print(core, options);
  return 0;
}

}  // namespace app
