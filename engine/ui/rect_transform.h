#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's rectangle by
// anchors (normalised points of the parent rect), a pivot (normalised point of its own rect),
// an anchored position (pivot relative to the anchor reference point) and a size delta (size
// beyond the anchors' span). Units are canvas units; for a screen-space canvas the world space
// is screen pixels, origin at the lower-left corner.
//
// The local position is the stored truth, as for any transform, so Transform setters (world
// position, SetParent) keep working; anchoredPosition is derived from it. Changing a
// rectangle's size or anchors keeps the anchored positions of its descendants, moving them as
// their anchors move.
#include <array>

#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  Vector3 anchoredPosition3D() const;
  // Lower-left corner relative to the lower-left anchor; upper-right to the upper-right anchor.
  Vector2 offsetMin() const { return anchoredPosition() - Vector2(sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y); }
  Vector2 offsetMax() const {
    return anchoredPosition() + Vector2(sizeDelta_.x * (1.0f - pivot_.x), sizeDelta_.y * (1.0f - pivot_.y));
  }

  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  // Keeps the anchored position, so the rectangle moves around the pivot's new place.
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  void SetAnchoredPosition3D(const Vector3& value);
  // Each moves one pair of edges and keeps the opposite pair where it is.
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // Size along one axis with the current anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, inset from it, with a fixed size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Stretches over the whole parent rect (anchors 0…1, no offsets).
  void StretchToParent();

  // In local space: position is the lower-left corner relative to the pivot.
  Rect rect() const;
  // rect() for a given parent rect, so a walk down the hierarchy need not recompute parents.
  Rect RectInParent(const Rect& parentRect) const;
  // Lower-left, upper-left, upper-right, lower-right, as the original engine orders them.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // Bounding box of the world corners in screen pixels (a screen-space canvas's world space).
  Rect GetScreenRect() const;
  // True when the screen point falls inside the rectangle, rotation and scale included.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The screen point in this rectangle's local space (relative to the pivot).
  Vector2 ScreenPointToLocal(Vector2 screenPoint) const;

  // Bumped when this rectangle's size, anchors or pivot change (directly or through an
  // ancestor); lets text and images cache their geometry.
  std::uint64_t rectVersion() const { return rectVersion_; }

 private:
  // The parent's rect in the parent's local space; empty for a root or a non-UI parent.
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Runs a change of this rectangle's geometry while every rectangle below (and this one)
  // keeps its anchored position.
  template <class Change>
  void ChangeGeometry(Change&& change);
  void PlaceAt(Vector2 anchoredPosition);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  std::uint64_t rectVersion_ = 0;
};

}  // namespace engine
