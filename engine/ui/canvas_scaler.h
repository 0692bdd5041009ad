#pragma once
// Sets its canvas's scale factor from the screen size, so that a layout made for one
// reference resolution fits any screen. With ScaleWithScreenSize and MatchWidthOrHeight the
// factor blends the width and height ratios in log space (base 2), as the original engine
// does: match 0 scales by width alone, 1 by height alone, 0.5 by their geometric mean.
#include "engine/core/behaviour.h"
#include "engine/core/vector2.h"

namespace engine {

class Canvas;

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize: the factor itself.
  float scaleFactor = 1.0f;
  // ScaleWithScreenSize: the resolution the layout was made for, in pixels.
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // Clamped to 0…1 when used.
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;
  // ConstantPhysicalSize: screen dots per canvas unit is dpi / this (72 = sizes in points).
  float physicalUnitDpi = 72.0f;

  float ComputeScaleFactor(Vector2 screenSize) const;
  // At the current Screen size.
  float ComputeScaleFactor() const;
  // Applies the factor to the canvas on this object now, rather than at the next Update.
  void Handle();

 protected:
  void OnEnable() override { Handle(); }
  void Update() override { Handle(); }
  void OnDisable() override;
};

}  // namespace engine
