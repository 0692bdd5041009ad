#pragma once
// Every graphic a scene's canvases draw, in draw order: canvases by render order (stable, so
// equal orders keep the order of their roots in the scene), inside a canvas depth first in
// sibling order, so a later sibling draws over an earlier one and a child over its parent.
// The renderer draws the items in vector order; UI ray casts walk them backwards (drawn last
// = hit first).
//
// One walk computes what every item needs (world matrix, screen bounds, clip rect, the ray-cast
// filters above it), so a pass costs one visit per UI object rather than one ancestor walk per
// graphic. A list is a snapshot: valid until the hierarchy or a transform changes.
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class ICanvasRaycastFilter;
class Scene;
class Transform;

struct UIDrawItem {
  Graphic* graphic = nullptr;  // valid while the snapshot is
  Canvas* canvas = nullptr;    // the canvas whose order it sorts by
  int sortingOrder = 0;
  int depth = 0;               // position in the list
  Matrix4x4 localToWorld;      // the graphic's transform; world space is screen pixels
  Rect rect;                   // the graphic's local rect
  Rect screenBounds;           // bounding box of the rect on screen
  bool clipped = false;        // a mask above limits it to clipRect (screen pixels)
  Rect clipRect;
  bool culled = false;         // clipped away entirely
  int node = 0;                // internal: its object's entry in the walk
};

class UIDrawList {
 public:
  // Refits the root canvases to the screen first. Graphics of inactive objects, disabled
  // graphics and anything under a disabled canvas are left out.
  static UIDrawList Collect(Scene& scene);

  const std::vector<UIDrawItem>& items() const { return items_; }

  // The point is inside the item's rect (rotation and scale included) and no mask, canvas
  // group or other ray-cast filter on the way up refuses it.
  bool RaycastHits(const UIDrawItem& item, Vector2 screenPoint) const;

 private:
  struct Filter {
    const ICanvasRaycastFilter* filter = nullptr;
    const CanvasGroup* group = nullptr;  // set when the filter is a canvas group
  };
  struct Node {
    int parent = -1;
    int filterBegin = 0;
    int filterEnd = 0;
    bool overrideSorting = false;  // a nested canvas with its own order: filters above do not apply
  };

  void Walk(Transform& transform, int parentNode, const Matrix4x4& parentToWorld, const Rect* parentRect,
            bool parentClipped, const Rect& parentClip, Canvas* layer);

  std::vector<UIDrawItem> items_;
  std::vector<Node> nodes_;
  std::vector<Filter> filters_;
};

}  // namespace engine
