/*
 * Translates between the local position that Transform stores and the description by anchors,
 * pivot and size delta. Sizes are worked out on demand from the parent's rect, which is worked out
 * from its own parent in turn. Setters that change size, anchors or pivot go through
 * ChangeGeometry, which notes anchored positions, applies the change and then puts each affected
 * rectangle back with PlaceAt. Moves alone skip that and just write the local position. The corner
 * and screen queries build on rect() and the world matrices.
 */
#include "engine/ui/rect_transform.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// Each axis has its own t, and t is not clamped, so a pivot outside 0…1 extrapolates.
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Lists parents before their children. The walk stops at a child that is not a RectTransform:
// anything below it sees an empty parent rect, so a size change up here cannot move it.
void CollectDescendants(RectTransform& from, std::vector<RectTransform*>& out) {
  for (Transform* child : from.children()) {
    if (auto* rect = dynamic_cast<RectTransform*>(child)) {
      out.push_back(rect);
      CollectDescendants(*rect, out);
    }
  }
}

}  // namespace

// Recurses to the top through rect(), with nothing cached, so the cost grows with depth.
// RectInParent avoids this when the parent rect is already known.
Rect RectTransform::ParentRect() const {
  if (const auto* parentRect = dynamic_cast<const RectTransform*>(parent())) return parentRect->rect();
  return Rect::zero;
}

// The point in the parent's local space that the anchored position is measured from: the pivot's
// place within the anchors' span. For a parent rect of x -100 and width 200, anchors 0 and 1 and
// pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vector2 anchor = Lerp2(anchorMin_, anchorMax_, pivot_);
  return {parentRect.x + parentRect.width * anchor.x, parentRect.y + parentRect.height * anchor.y};
}

Rect RectTransform::rect() const { return RectInParent(ParentRect()); }

Rect RectTransform::RectInParent(const Rect& parentRect) const {
  // With parent width 200, anchors 0.25 and 0.75 and a size delta of 20, the width is 200 * 0.5 +
  // 20 = 120. Nothing clamps the result, so a negative delta larger than the span gives a negative
  // size.
  const Vector2 size{parentRect.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parentRect.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  // The pivot is the local origin, so the lower-left corner lies at minus pivot times size.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3 local = localPosition();
  return Vector2(local.x, local.y) - AnchorReference(ParentRect());
}

Vector3 RectTransform::anchoredPosition3D() const {
  const Vector2 anchored = anchoredPosition();
  return {anchored.x, anchored.y, localPosition().z};
}

// The inverse of anchoredPosition(): adds the anchor reference back and leaves z as it was.
void RectTransform::PlaceAt(Vector2 anchoredPosition) {
  const Vector2 reference = AnchorReference(ParentRect());
  const Vector3 wanted{reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, localPosition().z};
  const Vector3 current = localPosition();
  // Exact comparison: Vector3's == is approximate, and tiny drifts must still be written.
  if (wanted.x != current.x || wanted.y != current.y) SetLocalPosition(wanted);
}

// Anchored positions are derived from anchors, pivot and parent rects, so they must be read before
// the change runs and written back after it. A child anchored at x = 1 with anchored x -10, under
// a centred parent growing from 200 to 300 wide, moves from local x 90 to 140.
template <class Change>
void RectTransform::ChangeGeometry(Change&& change) {
  std::vector<RectTransform*> affected{this};
  CollectDescendants(*this, affected);
  std::vector<Vector2> kept;
  kept.reserve(affected.size());
  for (RectTransform* rect : affected) kept.push_back(rect->anchoredPosition());
  std::forward<Change>(change)();
  // Parents come before their children, and a child's place depends only on its parent's
  // rect, which is final by the time the child is placed.
  for (std::size_t i = 0; i < affected.size(); ++i) {
    affected[i]->PlaceAt(kept[i]);
    // Counts even when the setter was given the value already in place.
    ++affected[i]->rectVersion_;
  }
}

void RectTransform::SetAnchorMin(Vector2 value) {
  ChangeGeometry([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
  ChangeGeometry([&] { anchorMax_ = value; });
}

void RectTransform::SetPivot(Vector2 value) {
  ChangeGeometry([&] { pivot_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  ChangeGeometry([&] { sizeDelta_ = value; });
}

// A move leaves the size alone, so descendants and rectVersion_ need no update.
void RectTransform::SetAnchoredPosition(Vector2 value) { PlaceAt(value); }

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
  const Vector2 reference = AnchorReference(ParentRect());
  SetLocalPosition({reference.x + value.x, reference.y + value.y, value.z});
}

// The size gives up the offset, and the pivot moves by the share that keeps the upper-right corner
// still. With pivot 0.5, size delta 100 and anchored 0, moving the minimum from -50 to -30 gives
// offset 20, size delta 80 and anchored 10, so the edges are at -30 and 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - offsetMin();
  const Vector2 anchored = anchoredPosition();
  SetSizeDelta(sizeDelta_ - offset);
  PlaceAt(anchored + Vector2(offset.x * (1.0f - pivot_.x), offset.y * (1.0f - pivot_.y)));
}

// Mirror of SetOffsetMin: the size takes the offset and the pivot moves by its own fraction of it,
// which holds the lower-left corner.
void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - offsetMax();
  const Vector2 anchored = anchoredPosition();
  SetSizeDelta(sizeDelta_ + offset);
  PlaceAt(anchored + Vector2(offset.x * pivot_.x, offset.y * pivot_.y));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parentRect = ParentRect();
  Vector2 delta = sizeDelta_;
  if (axis == Axis::Horizontal) {
    // Stretched anchors over a parent 200 wide already supply 200, so a size of 150 needs a delta
    // of -50.
    delta.x = size - parentRect.width * (anchorMax_.x - anchorMin_.x);
  } else {
    delta.y = size - parentRect.height * (anchorMax_.y - anchorMin_.y);
  }
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
  const int axis = vertical ? 1 : 0;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 min = anchorMin_;
  Vector2 max = anchorMax_;
  // Both anchors meet on the edge, so the span is zero and the size delta is the whole size. The
  // other axis keeps its anchors, delta and anchored position.
  min[axis] = anchor;
  max[axis] = anchor;
  Vector2 delta = sizeDelta_;
  delta[axis] = size;
  Vector2 anchored = anchoredPosition();
  ChangeGeometry([&] {
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = delta;
  });
  // The pivot's distance from the edge, negative when measured back from the right or top. Inset
  // 10, size 40 and pivot 0.5 give -30 from the top, which puts the upper edge at -10.
  anchored[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  PlaceAt(anchored);
}

void RectTransform::StretchToParent() {
  ChangeGeometry([&] {
    anchorMin_ = Vector2::zero;
    anchorMax_ = Vector2::one;
    sizeDelta_ = Vector2::zero;
  });
  // ChangeGeometry has just restored the old anchored position, so it is cleared separately.
  PlaceAt(Vector2::zero);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4 toWorld = localToWorldMatrix();
  for (Vector3& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
  return corners;
}

Rect RectTransform::GetScreenRect() const {
  const std::array<Vector3, 4> corners = GetWorldCorners();
  // Starts from a real corner, not from zero, so the box does not stretch to the origin.
  float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
  for (const Vector3& corner : corners) {
    xMin = Mathf::Min(xMin, corner.x);
    xMax = Mathf::Max(xMax, corner.x);
    yMin = Mathf::Min(yMin, corner.y);
    yMax = Mathf::Max(yMax, corner.y);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Vector2 RectTransform::ScreenPointToLocal(Vector2 screenPoint) const {
  const Vector3 local = worldToLocalMatrix().MultiplyPoint3x4(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  const Rect r = rect();
  // The edges below are inclusive, so without this an empty rectangle would still contain its own
  // pivot point.
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  const Vector2 local = ScreenPointToLocal(screenPoint);
  // Inclusive on every edge, so a tap on the border of a full-screen panel still lands.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
