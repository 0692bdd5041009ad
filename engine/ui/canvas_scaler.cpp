/*
 * Works out a canvas scale factor from the chosen mode and has the canvas apply it. Handle only
 * calls Canvas::Refresh, which in turn asks an enabled scaler for its factor. OnDisable puts the
 * factor back to 1 before refreshing.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    case ScaleMode::ConstantPhysicalSize:
      return physicalUnitDpi > 0.0f ? Screen::dpi() / physicalUnitDpi : 1.0f;
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // Keeps the divisions and log2 below away from zero and negative sizes.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
    return 1.0f;
  }
  const float widthRatio = screenSize.x / referenceResolution.x;
  const float heightRatio = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return Mathf::Min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
      return Mathf::Max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // A 1600 × 600 screen against 800 × 600 gives ratios 2 and 1, so logs 1 and 0; match 0.5 blends
  // them to 0.5, and 2^0.5 is about 1.41.
  const float logWidth = std::log2(widthRatio);
  const float logHeight = std::log2(heightRatio);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
}

float CanvasScaler::ComputeScaleFactor() const {
  return ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

void CanvasScaler::Handle() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

void CanvasScaler::OnDisable() {
  if (auto* canvas = GetComponent<Canvas>()) {
    canvas->scaleFactor_ = 1.0f;
    canvas->Refresh();
  }
}

}  // namespace engine
