#pragma once
// The secret walking stage as the scene data lists it: its template (a garden walk between
// hedges from the start line to a gate over the end line, the devils' anchors either side of
// the walk), the football the devils kick, the tutorial panel with the speed gauge and the
// speed reading, the camera set-ups of its scenes, and the stage plan tying them together.
//
// Layout, world units: the player starts on the start line at the origin and walks towards +z
// to the end line at z = kSecretWalkingEndLineZ; the devils stand either side at ±kDevilX.
#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "game/common/stage_plan.h"

namespace content {

inline constexpr float kSecretWalkingEndLineZ = 36.0f;
inline constexpr const char* kSecretWalkingUniqueStr = "Stage_SecretWalking";

// Its root carries SecretWalkingRound.
const engine::Prefab& SecretWalkingStageTemplate();
// The flying football at its world size; its root carries SoccerBall.
const engine::Prefab& SecretWalkingBallTemplate();

// The tutorial panel under the stage panels: ManualPanel_SecretWalking with the speed gauge
// (its noticed mark at 75 %) and the speed reading, hidden until the round shows its steps.
engine::GameObject& BuildSecretWalkingManualPanel(engine::Transform& canvas);
// The stage as the main scene builds it (registered in the StageCatalog): the panel, Walking,
// BeforeClear and BeforeFail as the in-game scene's cameras 0 to 2, one camera each for
// TapToStart, LevelClear and Fail, and the stage plan. The hold hint and the booster offer
// are the main canvas's.
marudo::StagePlan BuildSecretWalkingStage(StageContentContext& context);

}  // namespace content
