#pragma once
// A canvas of its own above what the game draws, for a modal that a plug-in puts up (a popup,
// an ad): a root object that is scaled with the screen from `referenceResolution` (canvas
// units), drawn at `sortingOrder`, with an event system under it when the scene has none yet,
// so its buttons answer before (or without) the game's own canvas. The caller adds its view
// component to the root and destroys the root to close it. Call inside a construction scope of
// the scene when the view's components must not wake before they are set up.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/vector2.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

struct OverlayCanvasSettings {
  int sortingOrder = 0;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  CanvasScaler::ScreenMatchMode screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
};

GameObject& CreateOverlayCanvas(Scene& scene, std::string name, const OverlayCanvasSettings& settings);

}  // namespace engine
