#pragma once
// For filming creatives: camera plans of one scene and the replacements used in that mode.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/flow/camera_plan.h"
#include "game/flow/scene_plan.h"

namespace marudo {

struct CameraTrChangePlan {
  bool useChange = false;
  engine::Ref<ScenePlan> scenePlan;
  std::vector<engine::Ref<CameraPlan>> cameraPlansOriginal;
  std::vector<engine::Ref<CameraPlan>> cameraPlansToChange;

  bool CameraCountsNotIdentical() const { return cameraPlansOriginal.size() != cameraPlansToChange.size(); }
  // The scene's name, or empty without a scene plan.
  std::string TitleStr() const;

  // Authoring: copies each original plan into a new CameraPlan under the UAManager object.
  void AddCameraPlan();
  // Forgets replacements that no longer exist.
  void RefreshCameraPlan();
};

}  // namespace marudo
