#pragma once
// The marbles stage as the scene data lists it: its template (a mat in a lamp-lit courtyard,
// the player facing the devil rival across it, the marbles held in the rival's right hand, the
// player's own bowl of marbles), the tutorial panel (the marble counter, the odd and even
// buttons, the answer banners), the camera set-ups of its scenes and the stage plan.
//
// Layout, world units: the player stands at z = -kOddOrEvenPlayerZ facing +z, the rival at
// z = +kOddOrEvenRivalZ facing the player.
#include <memory>

#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "game/common/stage_plan.h"

namespace content {

inline constexpr const char* kOddOrEvenUniqueStr = "Stage_OddOrEven";
inline constexpr float kOddOrEvenPlayerZ = 1.1f;
inline constexpr float kOddOrEvenRivalZ = 1.1f;
inline constexpr float kOddOrEvenRivalScale = 1.35f;
// Marble objects in the rival's hand: as many as the hand ever holds.
inline constexpr int kOddOrEvenMarbleCount = 6;
inline constexpr int kOddOrEvenInitialMarbles = 0;
// Slots of the marble counter: one per marble the player needs.
inline constexpr int kOddOrEvenCounterSlots = 10;

// Its root carries OddOrEvenRound.
const engine::Prefab& OddOrEvenStageTemplate();
// The see-the-marbles look of the rival's hand: tinted glass.
const std::shared_ptr<engine::Material>& TransparentHandMaterial();

// The tutorial panel under the stage panels: a transparent full-screen image carrying
// ManualPanel_OddOrEven, everything under it hidden until the round shows its steps.
engine::GameObject& BuildOddOrEvenManualPanel(engine::Transform& canvas);
// The stage as the main scene builds it (registered in the StageCatalog): the panel, the five
// steps' in-game cameras (0 to 4), one camera each for TapToStart, LevelClear and Fail, and
// the stage plan.
marudo::StagePlan BuildOddOrEvenStage(StageContentContext& context);

marudo::StagePlan OddOrEvenStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse);

}  // namespace content
