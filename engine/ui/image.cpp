/*
 * Turns a sprite, or a plain colour, into canvas geometry. OnPopulateMesh picks the uv window and
 * the drawing rect, then branches on the type: one quad, up to nine quads for borders, or a
 * partial shape cut by the fill amount. Radial fills are built as a triangle fan in a unit square,
 * using the angle helpers at the top, and only then stretched to the rect. Sizes in sprite pixels
 * reach canvas units through pixelsPerUnit(), which both the native size and the border widths
 * share.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Maps a point linearly from the rect into the uv window. With u running from 0.5 to 1, a point a
// quarter of the way across gets 0.625. A rect without width or height yields the lower uv on that
// axis instead of dividing by zero.
Vector2 UvAt(const Rect& rect, Vector2 uvMin, Vector2 uvMax, Vector2 point) {
  const float u = rect.width != 0.0f ? (point.x - rect.x) / rect.width : 0.0f;
  const float v = rect.height != 0.0f ? (point.y - rect.y) / rect.height : 0.0f;
  return {uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * v};
}

// Where a ray from `from` at `degrees` leaves the rectangle.
Vector2 BoundaryPoint(const Rect& rect, Vector2 from, float degrees) {
  const float radians = degrees * Mathf::Deg2Rad;
  const Vector2 direction{std::cos(radians), std::sin(radians)};
  // Components this small count as parallel to the edge. In floats the cosine of 90 degrees is
  // slightly off zero; for a centre lying on the left edge, dividing by it would give t = 0 and
  // collapse the ray onto the centre.
  constexpr float kTiny = 1e-6f;
  float t = INFINITY;
  if (direction.x > kTiny) t = Mathf::Min(t, (rect.xMax() - from.x) / direction.x);
  if (direction.x < -kTiny) t = Mathf::Min(t, (rect.xMin() - from.x) / direction.x);
  if (direction.y > kTiny) t = Mathf::Min(t, (rect.yMax() - from.y) / direction.y);
  if (direction.y < -kTiny) t = Mathf::Min(t, (rect.yMin() - from.y) / direction.y);
  // With no edge ahead the result is the starting point itself.
  if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
  return from + direction * t;
}

// fmod keeps the sign of its input, so negative remainders are lifted by a full turn: -90 becomes
// 270, and 405 becomes 45.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// A radial fill: the centre it turns around and the angle range (degrees, counter-clockwise
// from +x) it covers when full.
struct RadialShape {
  Vector2 centre;
  float low = 0.0f;
  float high = 0.0f;
};

// Quarter fills turn around a corner, half fills around the middle of an edge, and full fills
// around the rect's centre. Masking the origin with 3 brings any stored integer onto one of the
// four cases. A full fill has equal low and high, since both directions start from the same angle.
RadialShape ShapeFor(Image::FillMethod method, int origin, const Rect& r) {
  const Vector2 mid = r.center();
  switch (method) {
    case Image::FillMethod::Radial90:
      switch (static_cast<Image::Origin90>(origin & 3)) {
        case Image::Origin90::BottomLeft: return {r.min(), 0.0f, 90.0f};
        case Image::Origin90::TopLeft: return {{r.xMin(), r.yMax()}, -90.0f, 0.0f};
        case Image::Origin90::TopRight: return {r.max(), 180.0f, 270.0f};
        case Image::Origin90::BottomRight: return {{r.xMax(), r.yMin()}, 90.0f, 180.0f};
      }
      break;
    case Image::FillMethod::Radial180:
      switch (static_cast<Image::Origin180>(origin & 3)) {
        case Image::Origin180::Bottom: return {{mid.x, r.yMin()}, 0.0f, 180.0f};
        case Image::Origin180::Left: return {{r.xMin(), mid.y}, -90.0f, 90.0f};
        case Image::Origin180::Top: return {{mid.x, r.yMax()}, 180.0f, 360.0f};
        case Image::Origin180::Right: return {{r.xMax(), mid.y}, 90.0f, 270.0f};
      }
      break;
    default:
      switch (static_cast<Image::Origin360>(origin & 3)) {
        case Image::Origin360::Bottom: return {mid, 270.0f, 270.0f};
        case Image::Origin360::Right: return {mid, 0.0f, 0.0f};
        case Image::Origin360::Top: return {mid, 90.0f, 90.0f};
        case Image::Origin360::Left: return {mid, 180.0f, 180.0f};
      }
      break;
  }
  return {mid, 270.0f, 270.0f};
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

// A sprite with 200 pixels per unit on a canvas referencing 100 gives 2, so 400 sprite pixels span
// 200 canvas units. A reference of zero or less falls back to 1.
float Image::pixelsPerUnit() const {
  const float spritePixels = sprite ? sprite->pixelsPerUnit : 100.0f;
  const Canvas* owner = canvas();
  const float reference = owner != nullptr ? owner->referencePixelsPerUnit : 100.0f;
  return reference > 0.0f ? spritePixels / reference : 1.0f;
}

void Image::SetNativeSize() {
  RectTransform* rect = rectTransform();
  if (!sprite || rect == nullptr) return;
  const float ppu = pixelsPerUnit();
  // The anchors must coincide before the size is written, because a size delta is relative to the
  // distance between them.
  rect->SetAnchorMax(rect->anchorMin());
  rect->SetSizeDelta({sprite->rect.width / ppu, sprite->rect.height / ppu});
}

Rect Image::DrawingRect() const {
  Rect r = rectTransform()->rect();
  if (!preserveAspect || !sprite || sprite->rect.height <= 0.0f || r.height <= 0.0f) return r;
  if (type != Type::Simple && type != Type::Filled) return r;
  const float spriteRatio = sprite->rect.width / sprite->rect.height;
  const float rectRatio = r.width / r.height;
  const Vector2 pivot = rectTransform()->pivot();
  // The rect is shrunk along its longer side, and the pivot shares out the slack. A square sprite
  // in a 200 by 100 rect with pivot x 0.5 becomes 100 wide and moves right by 50.
  if (rectRatio > spriteRatio) {
    const float width = r.height * spriteRatio;
    r.x += (r.width - width) * pivot.x;
    r.width = width;
  } else {
    const float height = r.width / spriteRatio;
    r.y += (r.height - height) * pivot.y;
    r.height = height;
  }
  return r;
}

void Image::OnPopulateMesh(UIMesh& mesh) {
  const Color32 vertexColor(color);
  Vector2 uvMin = Vector2::zero;
  Vector2 uvMax = Vector2::one;
  if (sprite && sprite->texture) {
    uvMin = sprite->uvMin();
    uvMax = sprite->uvMax();
  }
  const Rect r = DrawingRect();
  switch (type) {
    case Type::Simple:
      mesh.AddQuad(r.min(), r.max(), vertexColor, uvMin, uvMax);
      break;
    case Type::Sliced:
    case Type::Tiled:
      AddSliced(mesh, r, vertexColor, uvMin, uvMax);
      break;
    case Type::Filled:
      AddFilled(mesh, r, vertexColor, uvMin, uvMax);
      break;
  }
}

void Image::AddSliced(UIMesh& mesh, Rect r, Color32 vertexColor, Vector2 uvMin, Vector2 uvMax) const {
  const bool hasBorder = sprite && sprite->texture && (sprite->border.x > 0.0f || sprite->border.y > 0.0f ||
                                                       sprite->border.z > 0.0f || sprite->border.w > 0.0f);
  if (!hasBorder) {
    mesh.AddQuad(r.min(), r.max(), vertexColor, uvMin, uvMax);
    return;
  }
  const float ppu = pixelsPerUnit();
  // Borders are stored as left, bottom, right, top in sprite pixels. Positions use them scaled to
  // canvas units, while the uvs below use the unscaled pixels over the texture size.
  float left = sprite->border.x / ppu;
  float bottom = sprite->border.y / ppu;
  float right = sprite->border.z / ppu;
  float top = sprite->border.w / ppu;
  // A rect smaller than its borders shrinks the borders rather than turning inside out.
  if (left + right > r.width && left + right > 0.0f) {
    // Borders of 30 and 30 in a width of 40 become 20 each. The uvs keep the full borders, so the
    // corners are squeezed, not cropped.
    const float shrink = r.width / (left + right);
    left *= shrink;
    right *= shrink;
  }
  if (bottom + top > r.height && bottom + top > 0.0f) {
    const float shrink = r.height / (bottom + top);
    bottom *= shrink;
    top *= shrink;
  }
  const auto textureWidth = static_cast<float>(sprite->texture->width());
  const auto textureHeight = static_cast<float>(sprite->texture->height());
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  const float us[4] = {uvMin.x, uvMin.x + sprite->border.x / textureWidth, uvMax.x - sprite->border.z / textureWidth, uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + sprite->border.y / textureHeight, uvMax.y - sprite->border.w / textureHeight, uvMax.y};
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      if (column == 1 && row == 1 && !fillCenter) continue;
      // A missing border or a fully squeezed centre leaves a strip without area, which adds no
      // quad.
      if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      mesh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, vertexColor, {us[column], vs[row]},
                   {us[column + 1], vs[row + 1]});
    }
  }
}

void Image::AddFilled(UIMesh& mesh, Rect r, Color32 vertexColor, Vector2 uvMin, Vector2 uvMax) const {
  const float amount = fillAmount_;
  // An empty fill adds no vertices at all.
  if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * amount;
      if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * amount;
      if (fillOrigin == static_cast<int>(OriginVertical::Top)) part.y = r.yMax() - part.height;
    }
    // The uvs are measured against the full rect, so the picture is cropped rather than squeezed.
    // A quarter fill from the right of a 200-wide rect covers 150 to 200 and shows the last
    // quarter of the sprite.
    mesh.AddQuad(part.min(), part.max(), vertexColor, UvAt(r, uvMin, uvMax, part.min()), UvAt(r, uvMin, uvMax, part.max()));
    return;
  }

  // The fan is built in the unit square and stretched over the rect, so angles are those of
  // the picture, not of the rect's proportions (a ring sprite on a wide rect still fills by
  // its own clock face).
  const Rect unit(0.0f, 0.0f, 1.0f, 1.0f);
  const auto toRect = [&](Vector2 p) { return Vector2(r.x + p.x * r.width, r.y + p.y * r.height); };
  const RadialShape shape = ShapeFor(fillMethod, fillOrigin, unit);
  const float total = fillMethod == FillMethod::Radial90 ? 90.0f : fillMethod == FillMethod::Radial180 ? 180.0f : 360.0f;
  const float sweep = total * amount;
  // Clockwise turns from the high end of the range downwards, counter-clockwise from the low end up.
  const float start = fillClockwise ? shape.high : shape.low;
  const float direction = fillClockwise ? -1.0f : 1.0f;

  struct Corner {
    float along = 0.0f;
    Vector2 point;
  };
  std::vector<Corner> corners;
  for (Vector2 corner : {Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f)}) {
    const Vector2 offset = corner - shape.centre;
    // The corner that is itself the centre of a quarter fill has no angle.
    if (offset.sqrMagnitude() < 1e-8f) continue;
    const float angle = std::atan2(offset.y, offset.x) * Mathf::Rad2Deg;
    // Degrees turned from the start, in the fill's own direction. For a clockwise full fill from
    // the bottom, start is 270 and the lower left corner lies at -135, which gives 405, wrapped to
    // 45.
    const float along = Wrap360((angle - start) * direction);
    // Corners exactly at the start or end are left out, as the boundary points added below already
    // cover them.
    if (along > 0.0f && along < sweep) corners.push_back({along, corner});
  }
  // The fan joins neighbouring outline points, so corners must follow the order of the turn, not
  // the fixed order of the loop above.
  std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });

  std::vector<Vector2> outline;
  outline.push_back(toRect(BoundaryPoint(unit, shape.centre, start)));
  for (const Corner& corner : corners) outline.push_back(toRect(corner.point));
  // A clockwise quarter fill from the bottom left at 0.75 sweeps 67.5 degrees down from 90. Its
  // outline is (0, 1), the corner (1, 1) and about (1, 0.41), giving two triangles.
  outline.push_back(toRect(BoundaryPoint(unit, shape.centre, start + direction * sweep)));

  const Vector2 centrePoint = toRect(shape.centre);
  const std::uint32_t centre = mesh.AddVert(centrePoint, vertexColor, UvAt(r, uvMin, uvMax, centrePoint));
  std::uint32_t previous = mesh.AddVert(outline[0], vertexColor, UvAt(r, uvMin, uvMax, outline[0]));
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const std::uint32_t next = mesh.AddVert(outline[i], vertexColor, UvAt(r, uvMin, uvMax, outline[i]));
    // Counter-clockwise winding whichever way the fill turns.
    if (fillClockwise) {
      mesh.AddTriangle(centre, next, previous);
    } else {
      mesh.AddTriangle(centre, previous, next);
    }
    previous = next;
  }
}

}  // namespace engine
