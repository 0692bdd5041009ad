/*
 * Numbers the hints and pairs each with its enumerator's name, so that generic enum code can reach
 * the names through the type alone.
 */
#pragma once
// The on-screen hints the rounds switch on and off.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class TutorialTypeName {
  LeftHand = 0,
  RightHand = 1,
  TapFastToPull = 2,
  PressToRun_ReleaseToStop = 3,
  PressToFind_KillAndRun = 4,
  HoldToWalk = 5,
};

// A new hint needs a row here as well as its enumerator.
inline constexpr auto kTutorialTypeNameTable = std::to_array<EnumEntry<TutorialTypeName>>({
    {TutorialTypeName::LeftHand, "LeftHand"},
    {TutorialTypeName::RightHand, "RightHand"},
    {TutorialTypeName::TapFastToPull, "TapFastToPull"},
    {TutorialTypeName::PressToRun_ReleaseToStop, "PressToRun_ReleaseToStop"},
    {TutorialTypeName::PressToFind_KillAndRun, "PressToFind_KillAndRun"},
    {TutorialTypeName::HoldToWalk, "HoldToWalk"},
});
// The argument only selects the overload; its value is ignored.
constexpr const auto& EnumTable(TutorialTypeName) { return kTutorialTypeNameTable; }

}  // namespace marudo
