#pragma once
// The squid battle stage as the scene data lists it: its template (the squid court painted on
// the sand, a low wall round it with lamp posts and the pastel stair blocks behind, the player
// and the boss devil facing each other with their hammers), the tutorial panel with the power
// gauge and the two hit-point gauges, the camera set-ups of its scenes and the stage plan.
//
// Layout, world units: the duel is fought across x in the court's square about the origin,
// the player on the left (-x) facing the devil on the right; the squid's head, a circle, lies
// ahead at z = kSquidBattleHeadZ, where the winner walks to.
#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "game/common/stage_plan.h"

namespace content {

inline constexpr const char* kSquidBattleUniqueStr = "Stage_SquidBattle";
inline constexpr float kSquidBattleHeadZ = 10.0f;
inline constexpr float kSquidBattlePlayerX = -1.6f;
inline constexpr float kSquidBattleDevilX = 1.7f;

// Its root carries SquidBattleRound.
const engine::Prefab& SquidBattleStageTemplate();

// The tutorial panel under the stage panels: a transparent full-screen image carrying
// ManualPanel_SquidBattle; the hit-point gauges at the top, the power gauge with the damage
// above it low on the screen, all hidden until the round shows its steps.
engine::GameObject& BuildSquidBattleManualPanel(engine::Transform& canvas);
// The stage as the main scene builds it (registered in the StageCatalog): the panel, the four
// in-game cameras (Battle, WaitStopGuage, BeforeClear, BeforeFail, as the steps number them),
// one camera each for TapToStart, LevelClear and Fail, and the stage plan.
marudo::StagePlan BuildSquidBattleStage(StageContentContext& context);

marudo::StagePlan SquidBattleStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse);

}  // namespace content
