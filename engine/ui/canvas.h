#pragma once
// The root of a piece of UI. A root screen-space canvas covers the screen: its RectTransform
// is sized to the screen divided by the scale factor and scaled back up, so that its world
// space is screen pixels while its children lay out in canvas units (the reference resolution
// of its CanvasScaler). Canvases are drawn and hit in sortingOrder; a nested canvas belongs
// to its root unless it overrides sorting.
//
// The root layout follows Screen on every Refresh: when a canvas is enabled, when its scaler
// updates each frame, and before every UI ray cast, so a resized window never hits stale rects.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/vector2.h"

namespace engine {

class RectTransform;
class Scene;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  // ScreenSpaceCamera is laid out like an overlay (the UI never goes through a camera here);
  // WorldSpace canvases keep the transform their builder gave them.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // A nested canvas with this set sorts on its own sortingOrder instead of its root's.
  bool overrideSorting = false;
  // Sprite pixels per canvas unit at a sprite pixelsPerUnit of this; an enabled scaler sets it.
  float referencePixelsPerUnit = 100.0f;

  // The root canvas's factor (canvas units to screen pixels); nested canvases report their root's.
  float scaleFactor() const;
  // Used when no enabled CanvasScaler drives the canvas.
  void SetScaleFactor(float value);

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;
  // The order this canvas draws in: its own when root or overriding, else its parent canvas's.
  int renderOrder() const;

  // Re-fits a root screen-space canvas to the current screen size and scale factor.
  void Refresh();
  // Refresh for every root canvas of the scene (the original engine's ForceUpdateCanvases).
  static void ForceUpdateCanvases(Scene& scene);
  static void ForceUpdateCanvases();

  // The scene's enabled canvases on active objects, in the order they were enabled. Kept as a
  // registry so that UI passes never search the whole (mostly 3D) scene.
  static std::vector<Canvas*> EnabledCanvases(const Scene& scene);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasScaler;
  float scaleFactor_ = 1.0f;
  bool warnedNotRect_ = false;
};

}  // namespace engine
