#pragma once

#include <array>
#include <string_view>

namespace app {

/// How quickly and how well the autopilot plays, like a person of that skill.
struct AutopilotSkill {
  std::string_view name;
  /// Seconds from choosing an enemy in view to the finger moving for it.
  float reaction = 0.3f;
  /// The finger's fastest drag, in screen heights per second.
  float dragSpeed = 2.0f;
  /// Degrees the aim strays from the point aimed at, at most.
  float aimError = 1.5f;
  /// Seconds between two strays of the aim: the hand settles on a new error this often.
  float steadiness = 0.5f;
};

/// The three skills, slowest first. A screen height of drag turns the aim by the tuning's aim
/// sensitivity (60° as shipped), so 1 screen height a second is a turn of 60° a second.
inline constexpr std::array<AutopilotSkill, 3> kAutopilotSkills = {{
    {"novice", 0.5f, 1.0f, 2.5f, 0.4f},
    {"casual", 0.3f, 2.0f, 1.5f, 0.5f},
    {"expert", 0.15f, 4.0f, 0.6f, 0.6f},
}};

/// The skill named `name` ("novice", "casual", "expert"), or null.
constexpr const AutopilotSkill* FindAutopilotSkill(std::string_view name) {
  for (const AutopilotSkill& skill : kAutopilotSkills)
    if (skill.name == name) return &skill;
  return nullptr;
}

/// The skill used unless told otherwise.
inline constexpr const AutopilotSkill& kDefaultAutopilotSkill = kAutopilotSkills[1];

/// The skill named `name`, or the default one for a name that is none of them.
constexpr const AutopilotSkill& AutopilotSkillNamed(std::string_view name) {
  const AutopilotSkill* skill = FindAutopilotSkill(name);
  return skill ? *skill : kDefaultAutopilotSkill;
}

}  // namespace app
