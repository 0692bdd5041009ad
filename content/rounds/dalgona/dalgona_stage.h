#pragma once
// The dalgona stage as the scene data lists it: its template (a table with the candy tray,
// the player standing at it, the devil beside the player, the candy and float anchors), the
// four shapes' plans, the tutorial panel with its shape buttons, the cameras of its five
// steps and of its screens, and the stage plan.
//
// Layout, world units: the candy lies on the table at kDalgonaCandyCentre; the player
// stands on its -z side facing +z, the devil at the player's right.
#include "content/stage_content.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "game/common/stage_plan.h"
#include "game/rounds/dalgona/dalgona_bake_settings.h"

namespace content {

inline constexpr const char* kDalgonaUniqueStr = "Stage_Dalgona";
inline constexpr engine::Vector3 kDalgonaCandyCentre{0.0f, 0.7725f, 0.0f};

// The three piece materials (set on the stage manager) and the candy-piece layer.
marudo::DalgonaBakeSettings DalgonaBakeSettingsFor(marudo::StageManager& stages);
// Its root carries DalgonaRound, with the four shapes' plans baked with `settings`.
engine::Prefab DalgonaStageTemplate(const marudo::DalgonaBakeSettings& settings);
// The tutorial panel under the stage panels: a transparent full-screen image carrying
// ManualPanel_Dalgona with its button parent and title, hidden until the round shows a step.
engine::GameObject& BuildDalgonaManualPanel(engine::Transform& canvas);
// The stage as the main scene builds it (registered in the StageCatalog).
marudo::StagePlan BuildDalgonaStage(StageContentContext& context);

}  // namespace content
