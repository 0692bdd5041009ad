#pragma once
// The body animations the rounds ask for by name. Stored by number in designer data.
#include <string_view>

namespace marudo {

enum class HumanAnimTypeName {
  Idle = 0,
  Run = 1,
  RunStop = 2,
  Dance = 3,
  Marble_Idle = 4,
  Marble_Stop = 5,
  Marble_Show = 6,
  Marble_Hide = 7,
  Tug_Idle_Left = 8,
  Tug_Idle_Right = 9,
  Tug_Pull_Left = 10,
  Tug_Pull_Right = 11,
  Jump = 12,
  FightIdle = 13,
  Attack = 14,
  Hit = 15,
  PowerUp = 16,
  GreenLight = 17,
  RedLightStop = 18,
  RedLight = 19,
  Fear = 20,
  SecretWalk = 21,
};

constexpr int EnumValueCount(HumanAnimTypeName) { return 22; }

std::string_view ToString(HumanAnimTypeName name);

}  // namespace marudo
