/*
 * Turns a body animation's enum value into its name. The text matches the enumerator letter for
 * letter, so number 4 gives "Marble_Idle". The views point at string literals, so callers may keep
 * them for as long as they like.
 */
#include "game/contestants/human_anim_type_name.h"

namespace marudo {

std::string_view ToString(HumanAnimTypeName name) {
  // Without a default label a compiler can warn when a new enumerator has no case here.
  switch (name) {
    case HumanAnimTypeName::Idle: return "Idle";
    case HumanAnimTypeName::Run: return "Run";
    case HumanAnimTypeName::RunStop: return "RunStop";
    case HumanAnimTypeName::Dance: return "Dance";
    case HumanAnimTypeName::Marble_Idle: return "Marble_Idle";
    case HumanAnimTypeName::Marble_Stop: return "Marble_Stop";
    case HumanAnimTypeName::Marble_Show: return "Marble_Show";
    case HumanAnimTypeName::Marble_Hide: return "Marble_Hide";
    case HumanAnimTypeName::Tug_Idle_Left: return "Tug_Idle_Left";
    case HumanAnimTypeName::Tug_Idle_Right: return "Tug_Idle_Right";
    case HumanAnimTypeName::Tug_Pull_Left: return "Tug_Pull_Left";
    case HumanAnimTypeName::Tug_Pull_Right: return "Tug_Pull_Right";
    case HumanAnimTypeName::Jump: return "Jump";
    case HumanAnimTypeName::FightIdle: return "FightIdle";
    case HumanAnimTypeName::Attack: return "Attack";
    case HumanAnimTypeName::Hit: return "Hit";
    case HumanAnimTypeName::PowerUp: return "PowerUp";
    case HumanAnimTypeName::GreenLight: return "GreenLight";
    case HumanAnimTypeName::RedLightStop: return "RedLightStop";
    case HumanAnimTypeName::RedLight: return "RedLight";
    case HumanAnimTypeName::Fear: return "Fear";
    case HumanAnimTypeName::SecretWalk: return "SecretWalk";
  }
  // Reached only by a number outside the enum, such as 22 cast from stored data.
  return "Unknown";
}

}  // namespace marudo
