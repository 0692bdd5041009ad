/*
 * Turns a round's settings, stage template, manual panel and camera index into a StagePlan,
 * copying each setting unchanged except a null fill sprite, which becomes the rounded rectangle.
 */
#include "content/round_stage_plan.h"

#include <utility>

#include "content/ui/ui_sprites.h"

namespace content {

marudo::StagePlan MakeRoundStagePlan(const RoundStagePlanSettings& settings, engine::Prefab stageTemplate,
                                     engine::GameObject& manualPanel, int cameraIndexToUse) {
  marudo::StagePlan plan;
  plan.stageName = settings.stageName;
  plan.relatedSceneName = settings.sceneName;
  plan.stageTemplate = std::move(stageTemplate);
  // Refers to the panel without owning it; taking it by reference rules out a round without a
  // manual.
  plan.nowManualPanelObject = engine::Ref<engine::GameObject>(&manualPanel);
  plan.cameraIndexToUse = cameraIndexToUse;
  plan.stageUniqueStr = settings.uniqueStr;
  plan.skyBoxTypeName = settings.skyBox;
  plan.guageBackgroundColor = settings.gaugeBackground;
  plan.guageFillRectColor = settings.gaugeFill;
  plan.fillRectSprite = settings.fillSprite != nullptr ? settings.fillSprite : ui::RoundedRectSprite();
  plan.startByMouseButtonDown = settings.startByMouseButtonDown;
  return plan;
}

}  // namespace content
