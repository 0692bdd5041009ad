#pragma once
// The parts of a round's StagePlan that every round fills the same way. A
// round names only what is its own (stage, scene, sky, gauge colour, start gesture); the gauge's
// dark shade and rounded fill are the house look unless the round says otherwise.
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/render/sprite.h"
#include "game/common/scene_name.h"
#include "game/common/sky_box_type_name.h"
#include "game/common/stage_name.h"
#include "game/common/stage_plan.h"

namespace content {

struct RoundStagePlanSettings {
  marudo::StageName stageName = marudo::StageName::None;
  marudo::SceneName sceneName = marudo::SceneName::Initialize;
  std::string uniqueStr{};
  marudo::SkyBoxTypeName skyBox = marudo::SkyBoxTypeName::WinterNight;
  engine::Color gaugeBackground{0.0f, 0.0f, 0.0f, 0.4f};
  engine::Color gaugeFill = engine::Color::white;
  std::shared_ptr<engine::Sprite> fillSprite{};  // null: the rounded rectangle
  bool startByMouseButtonDown = true;          // false: the round starts when the press is released
};

marudo::StagePlan MakeRoundStagePlan(const RoundStagePlanSettings& settings, engine::Prefab stageTemplate,
                                     engine::GameObject& manualPanel, int cameraIndexToUse);

}  // namespace content
