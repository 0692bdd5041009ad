#pragma once
// Fits every UI canvas to the screen's proportions: screens at least as tall as the portrait
// reference match its width, wider ones match its height.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_scaler.h"

namespace marudo {

class ResolutionManager : public engine::MonoBehaviour {
 public:
  float targetWidth = 1242.0f;   // reference resolution, pixels
  float targetHeight = 2688.0f;
  std::vector<engine::Ref<engine::CanvasScaler>> canvasScalers;

  float TargetStandardResoultionCoeff() const { return targetHeight / targetWidth; }
  float ThisResoultionCoeff() const;

  // Collects the canvas scalers of the scene and sets their width-or-height match.
  void AdaptCanvases();

 protected:
  void Awake() override { AdaptCanvases(); }
};

}  // namespace marudo
