/*
 * Supplies a scripted round and the stage content that hosts it, so tests can drive the scene flow
 * without real gameplay. The content builds a panel with one label per step, registers cameras and
 * returns a plan whose prefab makes the round. In play, the round waits in its first step until a
 * decision is stored, moves to the second and asks the game manager for the clear or fail scene.
 * The step value ties round, camera and panel together.
 */
#include "tests/game/support/test_round.h"

#include <string>
#include <utility>

#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/prefab.h"
#include "engine/ui/rect_transform.h"
#include "game/common/round_step.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/ui/ui_manager.h"

namespace gametest {

using marudo::SceneName;

// Suspends until Decide has stored a value; a decision made before the routine starts is kept in
// decision_ and ends the wait too.
engine::Routine TestRound::InGameRoutine() {
  inGameStarted = true;
  MakeStepName(StepName_TestRound::Waiting);
  co_await engine::WaitUntil{[this] { return decision_.has_value(); }};
  MakeStepName(StepName_TestRound::Decided);
  // Both the UI manager and its booster panel are optional here, so a test can run a round without
  // building them.
  if (marudo::UIManager* ui = marudo::UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) {
    ui->panel_boosterRV->SetOn(false);
  }
  marudo::GameManager::Instance()->MakeScene(*decision_ ? SceneName::LevelClear : SceneName::Fail);
}

// Shifts the target the caller has already put in aim, and leaves it alone in other scenes or when
// no lead is set.
void TestRound::AimCamera(SceneName scene, const marudo::CameraPlan&, float, marudo::CameraAim& aim) const {
  if (cameraLead.has_value() && scene == inGameScene) aim.position += *cameraLead;
}

// Stores the step before applying it; Panel() may hand over null when there is no stage manager.
void TestRound::MakeStepName(StepName_TestRound step) {
  nowStepName = step;
  marudo::ApplyRoundStep(inGameScene, step, Panel());
}

ManualPanel_TestRound* TestRound::Panel() const {
  marudo::StageManager* stages = marudo::StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_TestRound>(stageName) : nullptr;
}

content::StageContent TestStageContent(const TestStageSettings& settings) {
  const std::string name(marudo::ToString(settings.stageName));
  // Settings and name are captured by value because the callback outlives this call and the
  // reference it was given.
  return {
      settings.stageName, [settings, name](content::StageContentContext& context) {
        engine::Scene& scene = context.scene();
        engine::RectTransform& panelRect =
            content::ui::MakeStretchedRect(scene, "ManualPanel_TestRound : " + name, context.stagePanelParent());
        auto& panel = panelRect.gameObject().AddComponent<ManualPanel_TestRound>();
        for (auto [step, text] :
             {std::pair{StepName_TestRound::Waiting, "WAITING"}, std::pair{StepName_TestRound::Decided, "DECIDED"}}) {
          engine::Text& label = content::ui::MakeLabel(
              scene, text, panelRect, {.anchor = {0.5f, 1.0f}, .position = {0, -420}, .size = {800, 120}}, text, 80);
          content::ui::AddPopAnim(label.gameObject());
          panel.uiPlans.push_back({step, {engine::Ref<engine::GameObject>(label.gameObject())}});
        }

        // Order matters: Waiting is 0 and takes this first camera, Decided is 1 and takes the
        // second.
        context.AddCameraPlan(settings.inGameScene, {.position = {0, 6, -8}, .eulerAngles = {30, 0, 0}});
        context.AddCameraPlan(settings.inGameScene, {.position = {0, 3, -5}, .eulerAngles = {15, 0, 0}});

        marudo::StagePlan plan;
        plan.stageName = settings.stageName;
        plan.relatedSceneName = settings.inGameScene;
        // Runs on the new root, so each copy of the round gets its scene and stage before it
        // plays.
        plan.stageTemplate = engine::Prefab("TestStage : " + name, [settings](engine::GameObject& root) {
          auto& round = root.AddComponent<TestRound>();
          round.inGameScene = settings.inGameScene;
          round.stageName = settings.stageName;
        });
        plan.nowManualPanelObject = engine::Ref<engine::GameObject>(panelRect.gameObject());
        plan.cameraIndexToUse = context.AddStageCameras({.position = {0, 7, -9}, .eulerAngles = {30, 0, 0}},
                                                        {.position = {0, 4, -6}, .eulerAngles = {20, 0, 0}},
                                                        {.position = {0, 10, -7}, .eulerAngles = {50, 0, 0}});
        plan.stageUniqueStr = "test-" + name;
        plan.skyBoxTypeName = settings.stageName == marudo::StageName::Mugungwha ? marudo::SkyBoxTypeName::Ocean
                                                                                 : marudo::SkyBoxTypeName::WinterNight;
        plan.guageBackgroundColor = engine::Color(0.1f, 0.1f, 0.1f, 0.5f);
        plan.guageFillRectColor = engine::Color(1.0f, 0.8f, 0.2f, 1.0f);
        plan.fillRectSprite = content::ui::RoundedRectSprite();
        plan.startByMouseButtonDown = settings.startByMouseButtonDown;
        return plan;
      }};
}

}  // namespace gametest
