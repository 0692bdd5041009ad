#pragma once
// How a round selects one of its steps: the step's number is the index of the in-game camera
// plan the scene flow moves to, and the stage's tutorial panel shows that step's objects.
// The camera index is only touched while the round's own in-game scene is current, so a step
// change that lands after the round asked for LevelClear or Fail (a last release of the run
// control, say) cannot move the clear or fail screen's camera.
#include "engine/core/debug.h"
#include "game/common/scene_name.h"

namespace marudo {

// Sets the current scene plan's nowCameraIndex when `inGameScene` is current.
// Answers whether it did.
bool SetInGameCameraIndex(SceneName inGameScene, int cameraIndex);

template <class TStep, class TPanel>
void ApplyRoundStep(SceneName inGameScene, TStep step, TPanel* panel) {
  SetInGameCameraIndex(inGameScene, static_cast<int>(step));
  if (panel != nullptr) {
    panel->SetStep(step);
  } else {
    engine::Debug::LogError("Round step: the stage has no tutorial panel to show the step on; give its StagePlan the panel");
  }
}

}  // namespace marudo
