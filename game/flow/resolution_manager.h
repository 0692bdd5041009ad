#pragma once
// Fits every UI canvas to the screen's proportions: screens at least as tall as the portrait
// reference match its width, wider ones match its height. The choice is made again whenever
// the screen changes size (a resized window, a turned tablet), so a layout never keeps the
// proportions of the size it was built at.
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

  // Collects the canvas scalers of the scene, sets their width-or-height match and applies
  // it at once, so the canvases are laid out for this screen before anything reads them.
  void AdaptCanvases();

 protected:
  void Awake() override { AdaptCanvases(); }
  void Update() override;

 private:
  int adaptedWidth_ = 0;  // screen pixels at the last AdaptCanvases
  int adaptedHeight_ = 0;
};

}  // namespace marudo
