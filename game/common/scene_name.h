#pragma once
// The game scenes of the scene flow. The numbers are stored in scene and stage data, so they
// never change.
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

enum class SceneName {
  Initialize = 0,
  ConsistStage = 1,
  InGame_Mugungwha = 2,
  InGame_Dalgona = 3,
  LevelClear = 4,
  Fail = 5,
  InGame_OddOrEven = 6,
  InGame_TugOfWar = 7,
  LevelClearAfter = 8,
  LevelFailAfter = 9,
  InGame_GlassBridge = 10,
  InGame_SquidBattle = 11,
  TapToStart = 12,
  InGame_KillAndRun = 13,
  InGame_SecretWalking = 14,
};

inline constexpr auto kSceneNameTable = std::to_array<EnumEntry<SceneName>>({
    {SceneName::Initialize, "Initialize"},
    {SceneName::ConsistStage, "ConsistStage"},
    {SceneName::InGame_Mugungwha, "InGame_Mugungwha"},
    {SceneName::InGame_Dalgona, "InGame_Dalgona"},
    {SceneName::LevelClear, "LevelClear"},
    {SceneName::Fail, "Fail"},
    {SceneName::InGame_OddOrEven, "InGame_OddOrEven"},
    {SceneName::InGame_TugOfWar, "InGame_TugOfWar"},
    {SceneName::LevelClearAfter, "LevelClearAfter"},
    {SceneName::LevelFailAfter, "LevelFailAfter"},
    {SceneName::InGame_GlassBridge, "InGame_GlassBridge"},
    {SceneName::InGame_SquidBattle, "InGame_SquidBattle"},
    {SceneName::TapToStart, "TapToStart"},
    {SceneName::InGame_KillAndRun, "InGame_KillAndRun"},
    {SceneName::InGame_SecretWalking, "InGame_SecretWalking"},
});
constexpr const auto& EnumTable(SceneName) { return kSceneNameTable; }

// One of the eight scenes in which a round is played.
bool IsInGameScene(SceneName scene);

}  // namespace marudo
