/*
 * Flattens the active UI into a list in drawing order and answers hit tests against it. Collect
 * walks each enabled root canvas depth first, then sorts the items by sorting order and numbers
 * them. Walk hands down the matrix, rect, clip area and sorting canvas, so nothing is recomputed
 * from the parents, and records a node per visited object with its range of raycast filters.
 * RaycastHits later climbs those nodes from an item towards the root, so the node indices and
 * filter ranges must stay in step with the arrays.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_raycast_filter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// What a component type is to the UI. dynamic_cast is slow on a miss (it compares type names
// up the hierarchy), and the walk asks about every component of every UI object, so the
// answer is worked out once per concrete type.
struct UiKind {
  bool graphic = false;
  bool canvas = false;
  bool mask = false;
  bool rectMask = false;
  bool group = false;
  bool filter = false;
};

// The map is shared and unlocked, so calls must not overlap between threads. References into an
// unordered_map survive later insertions, which is why one can be returned.
const UiKind& KindOf(const Component& component) {
  static std::unordered_map<const std::type_info*, UiKind> kinds;
  const std::type_info* type = &typeid(component);
  auto found = kinds.find(type);
  if (found != kinds.end()) return found->second;
  UiKind kind;
  kind.graphic = dynamic_cast<const Graphic*>(&component) != nullptr;
  kind.canvas = dynamic_cast<const Canvas*>(&component) != nullptr;
  kind.mask = dynamic_cast<const Mask*>(&component) != nullptr;
  kind.rectMask = dynamic_cast<const RectMask2D*>(&component) != nullptr;
  kind.group = dynamic_cast<const CanvasGroup*>(&component) != nullptr;
  kind.filter = dynamic_cast<const ICanvasRaycastFilter*>(&component) != nullptr;
  return kinds.emplace(type, kind).first->second;
}

// The axis-aligned box around the transformed corners; for a rotated rectangle it is larger than
// the rectangle itself.
Rect ScreenBounds(const Matrix4x4& toWorld, const Rect& rect) {
  const Vector3 corners[4] = {toWorld.MultiplyPoint3x4({rect.xMin(), rect.yMin(), 0.0f}),
                              toWorld.MultiplyPoint3x4({rect.xMin(), rect.yMax(), 0.0f}),
                              toWorld.MultiplyPoint3x4({rect.xMax(), rect.yMax(), 0.0f}),
                              toWorld.MultiplyPoint3x4({rect.xMax(), rect.yMin(), 0.0f})};
  float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
  for (const Vector3& corner : corners) {
    xMin = Mathf::Min(xMin, corner.x);
    xMax = Mathf::Max(xMax, corner.x);
    yMin = Mathf::Min(yMin, corner.y);
    yMax = Mathf::Max(yMax, corner.y);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// The maximum is held at or above the minimum, so areas that do not meet give an empty rect, not a
// negative one: 0…10 and 20…30 give 20…20, width 0. The culling test in Walk relies on this.
Rect Intersect(const Rect& a, const Rect& b) {
  const float xMin = Mathf::Max(a.xMin(), b.xMin());
  const float yMin = Mathf::Max(a.yMin(), b.yMin());
  const float xMax = Mathf::Max(xMin, Mathf::Min(a.xMax(), b.xMax()));
  const float yMax = Mathf::Max(yMin, Mathf::Min(a.yMax(), b.yMax()));
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace

UIDrawList UIDrawList::Collect(Scene& scene) {
  Canvas::ForceUpdateCanvases(scene);
  std::vector<Canvas*> roots;
  for (Canvas* canvas : Canvas::EnabledCanvases(scene)) {
    // Nested canvases are left out here because Walk meets them below their root; adding them
    // would list their graphics twice.
    if (canvas->isRootCanvas()) roots.push_back(canvas);
  }
  // Scene order of the roots, so that equal sorting orders draw as the hierarchy lists them.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    // Root canvases under the same top object compare equal and keep the order in which they were
    // listed.
    return a->transform().root()->GetSiblingIndex() < b->transform().root()->GetSiblingIndex();
  });

  UIDrawList list;
  for (Canvas* root : roots) {
    Transform& transform = root->transform();
    // Walk multiplies in the canvas's own local transform, so it has to start from the parent's
    // matrix.
    const Matrix4x4 parentToWorld =
        transform.parent() != nullptr ? transform.parent()->localToWorldMatrix() : Matrix4x4::identity;
    list.Walk(transform, -1, parentToWorld, nullptr, false, Rect::zero, root);
  }
  // Stable, so items with equal sorting order stay in hierarchy order, parents before children.
  std::stable_sort(list.items_.begin(), list.items_.end(),
                   [](const UIDrawItem& a, const UIDrawItem& b) { return a.sortingOrder < b.sortingOrder; });
  // Numbered after the sort, so depth is the position in the final drawing order across all
  // canvases.
  for (std::size_t i = 0; i < list.items_.size(); ++i) list.items_[i].depth = static_cast<int>(i);
  return list;
}

void UIDrawList::Walk(Transform& transform, int parentNode, const Matrix4x4& parentToWorld, const Rect* parentRect,
                      bool parentClipped, const Rect& parentClip, Canvas* layer) {
  GameObject& object = transform.gameObject();
  // Returning here drops the children as well, so an inactive object hides its whole subtree.
  if (!object.activeSelf()) return;

  // The index this node will get when it is pushed below. That holds because nothing else is
  // pushed in between: children are walked after the push.
  const int nodeIndex = static_cast<int>(nodes_.size());
  Node node;
  node.parent = parentNode;
  node.filterBegin = static_cast<int>(filters_.size());

  const Matrix4x4 toWorld = parentToWorld * Matrix4x4::TRS(transform.localPosition(), transform.localRotation(),
                                                             transform.localScale());
  const auto* rectTransform = dynamic_cast<const RectTransform*>(&transform);
  Rect rect;
  if (rectTransform != nullptr) rect = rectTransform->RectInParent(parentRect != nullptr ? *parentRect : Rect::zero);

  const Rect screenBounds = rectTransform != nullptr ? ScreenBounds(toWorld, rect) : Rect::zero;
  const std::size_t firstItem = items_.size();
  bool clipsChildren = false;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* component = object.componentAt(i);
    if (!component->IsAlive()) continue;
    const UiKind& kind = KindOf(*component);
    if (kind.canvas) {
      auto* canvas = static_cast<Canvas*>(component);
      // The canvas that already sorts this object needs no check; the test is for canvases nested
      // under it.
      if (canvas != layer) {
        if (!canvas->enabled()) {
          // A disabled nested canvas hides its whole subtree, this object included.
          items_.resize(firstItem);
          filters_.resize(static_cast<std::size_t>(node.filterBegin));
          return;
        }
        // Without overrideSorting, a nested canvas leaves its graphics in the layer of the canvas
        // above.
        if (canvas->overrideSorting) {
          layer = canvas;
          node.overrideSorting = true;
        }
      }
    }
    if (kind.graphic) {
      auto* graphic = static_cast<Graphic*>(component);
      if (graphic->enabled()) {
        UIDrawItem item;
        item.graphic = graphic;
        item.localToWorld = toWorld;
        item.rect = rect;
        item.screenBounds = screenBounds;
        // The clip comes from the ancestors. A mask on this same object limits its children, not
        // its own graphic.
        item.clipped = parentClipped;
        item.clipRect = parentClip;
        item.node = nodeIndex;
        if (rectTransform == nullptr) {
          // Culled items stay in the list with the flag set. A graphic without a rect transform
          // has no area to draw in.
          item.culled = true;
        } else if (parentClipped) {
          item.culled = parentClip.width <= 0.0f || parentClip.height <= 0.0f || !parentClip.Overlaps(screenBounds);
        }
        items_.push_back(item);
      }
    }
    if (kind.mask) clipsChildren |= static_cast<Mask*>(component)->MaskEnabled();
    if (kind.rectMask) clipsChildren |= static_cast<RectMask2D*>(component)->enabled() && rectTransform != nullptr;
    if (kind.filter) {
      Filter filter;
      // The filter interface is not a base of Component, so this sideways conversion needs
      // dynamic_cast.
      filter.filter = dynamic_cast<const ICanvasRaycastFilter*>(component);
      // Remembered separately so that RaycastHits can apply ignoreParentGroups, which concerns
      // groups and not other filters.
      if (kind.group) filter.group = static_cast<const CanvasGroup*>(component);
      if (const auto* behaviour = dynamic_cast<const Behaviour*>(component); behaviour == nullptr || behaviour->enabled()) {
        filters_.push_back(filter);
      }
    }
  }
  // The object's canvas may come after its graphics in the component list.
  for (std::size_t i = firstItem; i < items_.size(); ++i) {
    items_[i].canvas = layer;
    items_[i].sortingOrder = layer->sortingOrder;
  }
  node.filterEnd = static_cast<int>(filters_.size());
  // Pushed before the children are walked, since they refer to it by nodeIndex and their filters
  // must start after filterEnd.
  nodes_.push_back(node);

  bool childClipped = parentClipped;
  Rect childClip = parentClip;
  if (clipsChildren) {
    // Nested masks narrow each other: a clip of 0…100 and bounds of 50…150 leave 50…100. Clipping
    // uses the screen box, so a rotated mask clips to its bounding box.
    childClip = parentClipped ? Intersect(parentClip, screenBounds) : screenBounds;
    childClipped = true;
  }
  for (Transform* child : transform.children()) {
    // The pointer to the local rect stays valid because the recursion ends before this call
    // returns. Children of a plain transform get null and are laid out against an empty rect.
    Walk(*child, nodeIndex, toWorld, rectTransform != nullptr ? &rect : nullptr, childClipped, childClip, layer);
  }
}

bool UIDrawList::RaycastHits(const UIDrawItem& item, Vector2 screenPoint) const {
  if (item.culled || item.rect.width <= 0.0f || item.rect.height <= 0.0f) return false;
  // Cheap reject on the screen box before the exact test in the graphic's own space.
  if (screenPoint.x < item.screenBounds.xMin() || screenPoint.x > item.screenBounds.xMax() ||
      screenPoint.y < item.screenBounds.yMin() || screenPoint.y > item.screenBounds.yMax()) {
    return false;
  }
  const Vector3 local = item.localToWorld.inverse().MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0.0f});
  // Inclusive edges, as RectTransform::ContainsScreenPoint.
  if (local.x < item.rect.xMin() || local.x > item.rect.xMax() || local.y < item.rect.yMin() ||
      local.y > item.rect.yMax()) {
    return false;
  }
  // Set by the first group that ignores its parents. That group is still tested itself; groups
  // after it on the way up are skipped, while other filters there still count.
  bool ignoreParentGroups = false;
  for (int index = item.node; index >= 0; index = nodes_[static_cast<std::size_t>(index)].parent) {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    for (int f = node.filterBegin; f < node.filterEnd; ++f) {
      const Filter& filter = filters_[static_cast<std::size_t>(f)];
      if (filter.group != nullptr) {
        if (ignoreParentGroups) continue;
        if (filter.group->ignoreParentGroups) ignoreParentGroups = true;
      }
      if (!filter.filter->IsRaycastLocationValid(screenPoint)) return false;
    }
    // Comes after the node's own filters, so those of a canvas with its own sorting apply, but
    // nothing above it does.
    if (node.overrideSorting) break;
  }
  return true;
}

}  // namespace engine
