/*
 * Builds a screen-scaled canvas root from the given settings and makes sure UI input is driven,
 * adding an event system below the root only when none is current.
 */
#include "engine/ui/overlay_canvas.h"

#include <utility>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"

namespace engine {

GameObject& CreateOverlayCanvas(Scene& scene, std::string name, const OverlayCanvasSettings& settings) {
  GameObject& root = scene.CreateObject<RectTransform>(std::move(name));
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = settings.sortingOrder;
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = settings.referenceResolution;
  scaler.screenMatchMode = settings.screenMatchMode;
  if (EventSystem::current() == nullptr) {
    GameObject& events = scene.CreateObject("EventSystem", &root.transform());
    events.AddComponent<EventSystem>();
    // The event system runs the input module found on its own object, so both components go on the
    // same one.
    events.AddComponent<StandaloneInputModule>();
  }
  return root;
}

}  // namespace engine
