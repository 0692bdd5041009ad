#pragma once
// The game scenes of the scene flow. The numbers are stored in scene and stage data, so they
// never change.
#include <string_view>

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

// The enumerator name ("LevelClear"), as the scene logs show it; "Unknown" outside the table.
std::string_view ToString(SceneName value);

// One of the eight scenes in which a round is played.
bool IsInGameScene(SceneName scene);
constexpr int EnumValueCount(SceneName) { return 15; }

}  // namespace marudo
