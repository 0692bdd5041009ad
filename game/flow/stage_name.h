#pragma once
// The stages of the game. Stored in stage data and sent in analytics by name.
#include <string_view>

namespace marudo {

enum class StageName {
  None = 0,
  Mugungwha = 1,
  Dalgona = 2,
  OddOrEven = 3,
  TugOfWar = 4,
  GlassBridge = 5,
  SquidBattle = 6,
  KillAndRun = 7,
  SecretWalking = 8,
};

// The enumerator name ("Mugungwha"); "Unknown" outside the table.
std::string_view ToString(StageName value);
constexpr int EnumValueCount(StageName) { return 9; }

}  // namespace marudo
