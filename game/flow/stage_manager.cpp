/*
 * Looks up stage plans, picks the stage that follows a cleared one and assembles a stage for play.
 * Assembly has a fixed order: old instances go, the template is instantiated, then the round, the
 * tutorial panel and the shared UI are set up. Faults in the stage data are logged, not thrown, so
 * callers must be ready for null.
 */
#include "game/flow/stage_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

constexpr int kClearPulseCount = 8;
constexpr float kClearPulseDelaySeconds = 0.15f;

}  // namespace

// The pointer leads into stagePlans itself, so it must not be kept across a change of that list's
// size.
StagePlan* StageManager::GetStagePlan(StageName stageName) {
  for (StagePlan& plan : stagePlans) {
    if (plan.stageName == stageName) return &plan;
  }
  return nullptr;
}

StagePlan* StageManager::GetStagePlan(std::string_view uniqueStr) {
  for (StagePlan& plan : stagePlans) {
    if (plan.stageUniqueStr == uniqueStr) return &plan;
  }
  return nullptr;
}

StagePlan* StageManager::GetNextStagePlan(StageName clearedStageName) {
  // An empty list must stop here, because the modulo below would divide by zero.
  if (stageNameList.empty()) {
    engine::Debug::LogError("StageManager: stageNameList is empty, so no stage can follow '" +
                            std::string(ToString(clearedStageName)) + "'; list the play order in the scene data");
    return nullptr;
  }
  const auto found = std::find(stageNameList.begin(), stageNameList.end(), clearedStageName);
  // In a list of four, index 1 leads to 2 and index 3 to (3 + 1) % 4 = 0, so play loops. A stage
  // that is not listed gets -1, which leads to 0, the head of the list.
  const std::ptrdiff_t index = found == stageNameList.end() ? -1 : found - stageNameList.begin();
  const StageName next = stageNameList[static_cast<std::size_t>(index + 1) % stageNameList.size()];
  engine::Debug::LogWarning("Next Stage Predicted : " + std::string(ToString(next)));
  StagePlan* plan = GetStagePlan(next);
  if (plan == nullptr) {
    engine::Debug::LogError("StageManager: stageNameList names '" + std::string(ToString(next)) +
                            "' but stagePlans has no plan for it; add its StagePlan");
  }
  return plan;
}

void StageManager::ConsistStage(StageName stageName) {
  // Set before the checks below, so the name changes and the old stage is removed even when the
  // new one cannot be assembled.
  nowStageName = stageName;
  for (auto it = stagePlans.rbegin(); it != stagePlans.rend(); ++it) {
    if (it->inst_stageTemplate) engine::Destroy(it->inst_stageTemplate);
    // An empty reference makes GetRound answer null for stages that are not in play.
    it->inst_stageTemplate.reset();
  }

  StagePlan* plan = GetStagePlan(stageName);
  if (plan == nullptr) {
    engine::Debug::LogError("StageManager: no StagePlan for stage '" + std::string(ToString(stageName)) +
                            "', so it cannot be assembled; add a plan for every stage the game can reach");
    return;
  }
  if (!plan->stageTemplate) {
    engine::Debug::LogError("StageManager: the StagePlan of '" + std::string(ToString(stageName)) +
                            "' has no stageTemplate; give it the stage's template");
    return;
  }
  plan->inst_stageTemplate = engine::Ref<engine::GameObject>(plan->stageTemplate.Instantiate(scene()));

  // GetRound searches the instance, so this has to follow the instantiation. A missing round is
  // logged and the rest of the set-up still runs.
  if (RoundBase* round = GetRound(stageName)) {
    round->InitializeRound();
  } else {
    engine::Debug::LogError("StageManager: the template of stage '" + std::string(ToString(stageName)) +
                            "' has no round component on its root; put the stage's round there");
  }

  if (ManualPanelBase* panel = GetManualPanel(stageName)) {
    panel->InitializeManualPanel();
  } else {
    engine::Debug::LogError("StageManager: the StagePlan of '" + std::string(ToString(stageName)) +
                            "' has no tutorial panel (nowManualPanelObject with the stage's panel component)");
  }

  UIManager* ui = UIManager::Instance();
  // The round and tutorial panel are ready by now, so a scene without a UIManager only goes
  // without the progress bar and booster panel.
  if (ui == nullptr) return;
  if (ui->progressBarSet) ui->progressBarSet->InitializeProgressBarSet(*plan);
  if (ui->panel_boosterRV) ui->panel_boosterRV->InitializeBoosterRVpanel(*plan);
}

RoundBase* StageManager::GetRound(StageName stageName) {
  StagePlan* plan = GetStagePlan(stageName);
  if (plan == nullptr || !plan->inst_stageTemplate) return nullptr;
  return plan->inst_stageTemplate->GetComponent<RoundBase>();
}

ManualPanelBase* StageManager::GetManualPanel(StageName stageName) {
  StagePlan* plan = GetStagePlan(stageName);
  if (plan == nullptr || !plan->nowManualPanelObject) return nullptr;
  return plan->nowManualPanelObject->GetComponent<ManualPanelBase>();
}

void StageManager::VibrationPatternPlay() {
  StartCoroutine(VibrationPatternRoutine(kClearPulseCount, kClearPulseDelaySeconds));
}

// Each pulse is followed by a wait: 8 pulses at 0.15 s put the last one about 1.05 s after the
// first, and the routine ends at about 1.2 s.
engine::Routine StageManager::VibrationPatternRoutine(int count, float delaySeconds) {
  for (int i = 0; i < count; ++i) {
    plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Success);
    co_await engine::WaitForSeconds{delaySeconds};
  }
}

}  // namespace marudo
