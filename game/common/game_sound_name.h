#pragma once
// Every sound the game plays. The names are the packaged files' names under "Sounds/", which
// the sound tool writes at build time (tools/sound_synth).
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class GameSoundName {
  DollSong = 0,
  HeadTurn = 1,
  Gunshot = 2,
  BodyFall = 3,
  Footstep = 4,
  ButtonClick = 5,
  ClearFanfare = 6,
  FailSting = 7,
  Coins = 8,
  CountdownTick = 9,
};

inline constexpr auto kGameSoundNameTable = std::to_array<EnumEntry<GameSoundName>>({
    {GameSoundName::DollSong, "DollSong"},
    {GameSoundName::HeadTurn, "HeadTurn"},
    {GameSoundName::Gunshot, "Gunshot"},
    {GameSoundName::BodyFall, "BodyFall"},
    {GameSoundName::Footstep, "Footstep"},
    {GameSoundName::ButtonClick, "ButtonClick"},
    {GameSoundName::ClearFanfare, "ClearFanfare"},
    {GameSoundName::FailSting, "FailSting"},
    {GameSoundName::Coins, "Coins"},
    {GameSoundName::CountdownTick, "CountdownTick"},
});
constexpr const auto& EnumTable(GameSoundName) { return kGameSoundNameTable; }

}  // namespace marudo
