/*
 * Names the body animations and pairs each with its text in a compile-time table. EnumTable hands
 * out that table by enum type, while ToString in the source file keeps its own switch, so a new
 * animation has to be added to the enum, the table and the switch.
 */
#pragma once
// The body animations the rounds ask for by name. Stored by number in designer data.
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

// Add new entries with unused numbers and leave the existing ones alone: renumbering would make
// stored data select another animation, for example if 4 no longer meant Marble_Idle.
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

// The array length is deduced from the rows, so a forgotten row still compiles.
inline constexpr auto kHumanAnimTypeNameTable = std::to_array<EnumEntry<HumanAnimTypeName>>({
    {HumanAnimTypeName::Idle, "Idle"},
    {HumanAnimTypeName::Run, "Run"},
    {HumanAnimTypeName::RunStop, "RunStop"},
    {HumanAnimTypeName::Dance, "Dance"},
    {HumanAnimTypeName::Marble_Idle, "Marble_Idle"},
    {HumanAnimTypeName::Marble_Stop, "Marble_Stop"},
    {HumanAnimTypeName::Marble_Show, "Marble_Show"},
    {HumanAnimTypeName::Marble_Hide, "Marble_Hide"},
    {HumanAnimTypeName::Tug_Idle_Left, "Tug_Idle_Left"},
    {HumanAnimTypeName::Tug_Idle_Right, "Tug_Idle_Right"},
    {HumanAnimTypeName::Tug_Pull_Left, "Tug_Pull_Left"},
    {HumanAnimTypeName::Tug_Pull_Right, "Tug_Pull_Right"},
    {HumanAnimTypeName::Jump, "Jump"},
    {HumanAnimTypeName::FightIdle, "FightIdle"},
    {HumanAnimTypeName::Attack, "Attack"},
    {HumanAnimTypeName::Hit, "Hit"},
    {HumanAnimTypeName::PowerUp, "PowerUp"},
    {HumanAnimTypeName::GreenLight, "GreenLight"},
    {HumanAnimTypeName::RedLightStop, "RedLightStop"},
    {HumanAnimTypeName::RedLight, "RedLight"},
    {HumanAnimTypeName::Fear, "Fear"},
    {HumanAnimTypeName::SecretWalk, "SecretWalk"},
});
// The parameter is unnamed because only its type counts: it lets overload resolution pick this
// table.
constexpr const auto& EnumTable(HumanAnimTypeName) { return kHumanAnimTypeNameTable; }

}  // namespace marudo
