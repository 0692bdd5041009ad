#pragma once
// One stage as the designer lists it: its round's template, tutorial panel, camera, sky,
// gauge look and start gesture, plus two run-time fields (the failed-attempt counter and the
// live copy of the template).
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/common/scene_name.h"
#include "game/common/sky_box_type_name.h"
#include "game/common/stage_name.h"

namespace marudo {

struct StagePlan {
  StageName stageName = StageName::None;
  SceneName relatedSceneName = SceneName::Initialize;
  engine::Prefab stageTemplate;  // its root carries the stage's RoundBase
  // Lives under the main canvas already (not copied); carries the stage's ManualPanelBase.
  engine::Ref<engine::GameObject> nowManualPanelObject;
  int cameraIndexToUse = 0;  // in TapToStart, LevelClear and Fail
  std::string stageUniqueStr;  // what RecentStageUniqueStr_LOCAL stores
  SkyBoxTypeName skyBoxTypeName = SkyBoxTypeName::WinterNight;
  engine::Color guageBackgroundColor = engine::Color::white;
  engine::Color guageFillRectColor = engine::Color::white;
  std::shared_ptr<engine::Sprite> fillRectSprite;
  bool startByMouseButtonDown = true;  // false: the round starts when the press is released

  // Failed attempts since this stage was last cleared, for this run of the game only.
  int analytics_attempts = 0;
  engine::Ref<engine::GameObject> inst_stageTemplate;

  // Authoring aid bounding cameraIndexToUse: the LevelClear scene's camera count minus one
  // (-1 without a scene flow or that scene).
  int RelatedSceneCameraPlansMaxIndex() const;
};

}  // namespace marudo
