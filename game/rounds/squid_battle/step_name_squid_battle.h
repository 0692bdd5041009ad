#pragma once
// The squid battle's steps. Unlike most rounds, a step's number is not its in-game camera:
// the turn's gauge came last in the list, so CameraIndexOf maps each step to its camera.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_SquidBattle {
  Battle = 0,         // the blows are struck: the duel from the side
  BeforeClear = 1,    // the player walks off and dances
  BeforeFail = 2,     // the player lies beaten, the devil gloats
  WaitStopGuage = 3,  // the power gauge swings until the tap
};

inline constexpr auto kStepName_SquidBattleTable = std::to_array<EnumEntry<StepName_SquidBattle>>({
    {StepName_SquidBattle::Battle, "Battle"},
    {StepName_SquidBattle::BeforeClear, "BeforeClear"},
    {StepName_SquidBattle::BeforeFail, "BeforeFail"},
    {StepName_SquidBattle::WaitStopGuage, "WaitStopGuage"},
});
constexpr const auto& EnumTable(StepName_SquidBattle) { return kStepName_SquidBattleTable; }

// The in-game camera plan the step selects.
constexpr int CameraIndexOf(StepName_SquidBattle step) {
  switch (step) {
    case StepName_SquidBattle::Battle:
      return 0;
    case StepName_SquidBattle::WaitStopGuage:
      return 1;
    case StepName_SquidBattle::BeforeClear:
      return 2;
    case StepName_SquidBattle::BeforeFail:
      return 3;
  }
  return 0;
}

}  // namespace marudo
