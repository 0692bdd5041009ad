/*
 * Sets each canvas scaler of the scene to follow screen width or height, and does so again when
 * Update finds a size other than the last one adapted to.
 */
#include "game/flow/resolution_manager.h"

#include "engine/core/scene.h"
#include "engine/render/screen.h"

namespace marudo {

float ResolutionManager::ThisResoultionCoeff() const {
  return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
}

void ResolutionManager::AdaptCanvases() {
  canvasScalers.clear();
  for (engine::CanvasScaler* scaler : scene().FindObjectsOfType<engine::CanvasScaler>(true)) {
    canvasScalers.emplace_back(scaler);
  }
  // With the default reference, 2688 / 1242 is about 2.16: a 1080 x 2400 screen gives 2.22 and
  // matches width, a 1536 x 2048 one gives 1.33 and matches height.
  const bool screenAtLeastAsTall = TargetStandardResoultionCoeff() <= ThisResoultionCoeff();
  for (const auto& scaler : canvasScalers) {
    scaler->matchWidthOrHeight = screenAtLeastAsTall ? 0.0f : 1.0f;
    scaler->Handle();
  }
  adaptedWidth_ = engine::Screen::width();
  adaptedHeight_ = engine::Screen::height();
}

void ResolutionManager::Update() {
  if (engine::Screen::width() != adaptedWidth_ || engine::Screen::height() != adaptedHeight_) AdaptCanvases();
}

}  // namespace marudo
