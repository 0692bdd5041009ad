#pragma once
// The red light, green light stage as the scene data lists it: its template (field, lines,
// the doll with its turning head and red light cone, the devils standing by, the 3D timer),
// the tutorial panel with the light banner, the camera set-ups of its scenes, and the stage
// plan tying them together.
//
// Layout, world units: the crowd stands behind the start line at z = 0 (rows to z = -12), the
// end line is at z = kEndLineZ, the doll beyond it; contestants run towards +z.
#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "game/common/stage_plan.h"

namespace content {

inline constexpr float kMugungwhaEndLineZ = 100.0f;
inline constexpr const char* kMugungwhaUniqueStr = "Stage_Mugungwha";
// The crowd's start grid, columns × rows; the player stands in the middle of the last row.
inline constexpr int kMugungwhaColumns = 11;
inline constexpr int kMugungwhaRows = 5;

// Its root carries MugungwhaRound.
const engine::Prefab& MugungwhaStageTemplate();
// The football the devils kick; its root carries SoccerBall.
const engine::Prefab& SoccerBallTemplate();

// The tutorial panel under the stage panels: a transparent full-screen image carrying
// ManualPanel_MugungWha, with the light banner and its song gauge and the running marks, all
// hidden until the round shows its steps.
engine::GameObject& BuildMugungwhaManualPanel(engine::Transform& canvas);
// The stage as the main scene builds it (registered in the StageCatalog): the panel under the
// stage panel parent, Play_3p and Play_1p as the in-game scene's cameras 0 and 1, one camera
// each for TapToStart, LevelClear and Fail, and the stage plan. The run hint and the booster
// offer are the main canvas's.
marudo::StagePlan BuildMugungwhaStage(StageContentContext& context);

marudo::StagePlan MugungwhaStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse);

}  // namespace content
