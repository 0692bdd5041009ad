#pragma once
// The kill and run stage as the scene data lists it: its template (a fenced playground with
// crate stacks and low walls that stop the runner, the player's anchor and the devils'), the
// tutorial panel with the live-devil count, the timer and the markers' parent, the camera
// set-ups of its scenes, and the stage plan tying them together.
//
// Layout, world units: the arena spans ±kKillAndRunArenaHalf on x and z; the player starts
// near the south fence facing north (+z), which is up the screen.
#include <vector>

#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "game/common/stage_plan.h"

namespace content {

inline constexpr float kKillAndRunArenaHalf = 17.0f;
inline constexpr const char* kKillAndRunUniqueStr = "Stage_KillAndRun";
inline constexpr float kKillAndRunBodyScale = 1.4f;

// Anchor 0 is the player's, the others the devils'.
const std::vector<engine::Vector3>& KillAndRunSpawnPoints();

// Its root carries KillAndRunRound. The builder alone, for templates made from it.
const engine::Prefab& KillAndRunStageTemplate();
void BuildKillAndRunStageTemplate(engine::GameObject& root);

// The tutorial panel under the stage panels, carrying ManualPanel_KillAndRun: the devil count
// and the timer at the top, a full-screen parent for the markers; hidden until the hunt.
engine::GameObject& BuildKillAndRunManualPanel(engine::Transform& canvas);
// The stage as the main scene builds it (registered in the StageCatalog): the panel, the
// hunt's and the dance's cameras as the in-game scene's 0 and 1 (2 for the unused BeforeFail),
// one camera each for TapToStart, LevelClear and Fail, and the stage plan.
marudo::StagePlan BuildKillAndRunStage(StageContentContext& context);

}  // namespace content
