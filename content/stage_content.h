#pragma once
// The protocol between the main scene and a stage's content. A stage comes as a builder
// (StageContent) that the main scene runs while it is being built: the builder makes the
// stage's tutorial panel under the canvas, adds the camera plans its scenes need and answers
// the stage's StagePlan. A round's content file needs only this header of the main scene's.
#include <functional>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "game/common/scene_name.h"
#include "game/common/stage_name.h"
#include "game/common/stage_plan.h"

namespace marudo {
class CameraPlan;
class StageManager;
}  // namespace marudo

namespace content {

// Where a CameraPlan sits: world position (for the in-game scenes, an offset the round adds
// its player's position to), Euler angles in degrees, and the plan's blend rates.
struct CameraSetup {
  engine::Vector3 position{};
  engine::Vector3 eulerAngles{};
  float cameraPosSpeed = 2.5f;
  float cameraRotSpeed = 2.5f;
  float fovOffset = 0.0f;
  float fovSpeed = 2.5f;
  int shadowMaxDist = 50;
};

// What a stage builder may touch while the scene is being built. Valid only during the call.
class StageContentContext {
 public:
  virtual ~StageContentContext() = default;
  virtual engine::Scene& scene() = 0;
  // A full-screen rect under the main canvas, drawn above the HUD and below the clear, fail
  // and settings screens and the black panel: the stage's tutorial panel goes here.
  virtual engine::Transform& stagePanelParent() = 0;
  // For the templates and materials a round's content provides (glass footholds, candy).
  virtual marudo::StageManager& stageManager() = 0;
  // Appends a camera plan to the scene's plan; its index is the order of these calls for
  // that scene (the in-game steps number their cameras this way, from 0).
  virtual marudo::CameraPlan& AddCameraPlan(marudo::SceneName scene, const CameraSetup& setup) = 0;
  // One camera each for TapToStart, LevelClear and Fail at one shared index, which is the
  // stage's cameraIndexToUse. Answers that index.
  virtual int AddStageCameras(const CameraSetup& tapToStart, const CameraSetup& levelClear,
                              const CameraSetup& fail) = 0;
};

using StageContentBuilder = std::function<marudo::StagePlan(StageContentContext&)>;

struct StageContent {
  marudo::StageName stageName = marudo::StageName::None;
  StageContentBuilder build{};
};

}  // namespace content
