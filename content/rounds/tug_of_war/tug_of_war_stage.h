#pragma once
// The tug-of-war stage as the scene data lists it: its template (two platforms high above the
// floor with a gap between them, the rope with its flag and both teams on the moving centre,
// the rope cutter over the gap), the tutorial panel with the countdown and the power gauge,
// the camera set-ups of its scenes, and the stage plan tying them together.
//
// Layout, world units: the centre starts at (0, 48.64, 0); the player's team stands on the
// platform at -z facing +z, the devils on the one at +z facing -z; the gap spans
// -kTugOfWarGapHalf…kTugOfWarGapHalf.
#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "game/common/stage_plan.h"

namespace content {

inline constexpr const char* kTugOfWarUniqueStr = "Stage_TugOfWar";
inline constexpr int kTugOfWarTeamSize = 5;
inline constexpr float kTugOfWarGapHalf = 7.5f;
// The first member of each team stands this far from the centre, the others further along
// the rope, kTugOfWarMemberSpacing apart: once the rope has moved the 7.8 that decide the
// game, the losers' first four hang over the gap, wide enough that the fall's fling lands
// them in it rather than on the winners' platform.
inline constexpr float kTugOfWarTeamOffset = 9.5f;
inline constexpr float kTugOfWarMemberSpacing = 1.7f;

// Its root carries TugOfWarRound.
const engine::Prefab& TugOfWarStageTemplate();

// The tutorial panel under the stage panels: a transparent full-screen image carrying
// ManualPanel_TugOfWar with the countdown images (3, 2, 1, GO) and the marks around the power
// gauge. The gauge itself is the main canvas's progress gauge, which the Playing step shows
// (null `progressBarSet`: the panel has no gauge).
engine::GameObject& BuildTugOfWarManualPanel(engine::Transform& canvas, engine::GameObject* progressBarSet);
// The stage as the main scene builds it (registered in the StageCatalog): the panel, Playing,
// BeforeClear and BeforeFail as the in-game scene's cameras 0 to 2, one camera each for
// TapToStart, LevelClear and Fail, and the stage plan.
marudo::StagePlan BuildTugOfWarStage(StageContentContext& context);

marudo::StagePlan TugOfWarStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse);

}  // namespace content
