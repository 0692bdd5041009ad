#pragma once
// The glass bridge stage as the scene data lists it: its template (the start platform, the
// bridge of glass ranks on steel rails over a deep hall, the far platform with the watching
// devil, the player), the foothold and broken-glass templates the stage manager hands out,
// the tutorial panel, the camera set-ups of its scenes and the stage plan.
//
// Layout, world units: the player starts at the origin facing -z; rank i sits at
// z = -(kGlassBridgeFirstRankDistance + i × kGlassBridgeRankSpacing), its left pane at
// x = +1.98 (the screen's left, seen from behind the player); the floor is far below.
#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "game/common/stage_plan.h"

namespace content {

inline constexpr const char* kGlassBridgeUniqueStr = "Stage_GlassBridge";
inline constexpr int kGlassBridgeRankCount = 3;
inline constexpr float kGlassBridgeFirstRankDistance = 5.0f;
inline constexpr float kGlassBridgeRankSpacing = 4.5f;
// The side of a square pane and its thickness, metres.
inline constexpr float kGlassPaneSide = 3.0f;
inline constexpr float kGlassPaneThickness = 0.12f;
inline constexpr float kGlassBridgeFloorY = -14.0f;

// Its root carries GlassBridgeRound.
const engine::Prefab& GlassBridgeStageTemplate();
// A foothold: FootHold on the root, the pane below it with its box trigger.
const engine::Prefab& FootHoldTemplate();
// A pane cut into shards; FootHoldBreak on the root lists them.
const engine::Prefab& FootHoldBreakTemplate();

// The tutorial panel under the stage panels: a transparent full-screen image carrying
// ManualPanel_GlassBridge, with the "pick a pane" banner shown while a rank waits.
engine::GameObject& BuildGlassBridgeManualPanel(engine::Transform& canvas);
// The stage as the main scene builds it (registered in the StageCatalog): the templates on
// the stage manager, the panel, the four in-game cameras (one per step), one camera each for
// TapToStart, LevelClear and Fail, and the stage plan.
marudo::StagePlan BuildGlassBridgeStage(StageContentContext& context);

marudo::StagePlan GlassBridgeStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse);

}  // namespace content
