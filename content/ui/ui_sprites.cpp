/*
 * Draws small pictures on the CPU from distance functions. The shape builders return closures that
 * nest into larger ones, a Painter samples such a closure at its pixel centres and blends the
 * coverage into a colour buffer, and Make copies the buffer into a texture and wraps that in a
 * sprite. Order matters while painting, because a Fill or Erase works on what the earlier calls
 * left behind. The public functions hold their sprites in function-local statics, so painting
 * happens on the first request and later calls hand back the same object.
 */
#include "content/ui/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/mathf.h"
#include "engine/core/vector2.h"
#include "engine/core/vector4.h"
#include "engine/render/texture2d.h"

namespace content::ui {
namespace {

using engine::Color;
using engine::Vector2;

// Shapes are signed distances in pixels (negative inside); painting turns the distance into
// coverage over one pixel, which anti-aliases every edge for free.
using Shape = std::function<float(Vector2)>;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Shape Circle(Vector2 centre, float radius) {
  return [=](Vector2 p) { return Length(p - centre) - radius; };
}

// The fabs folds the disc's distance around its outline, so the band reaches halfThickness to
// either side of radius. With radius 112 and halfThickness 14 it covers 98 to 126 pixels from the
// centre.
Shape Ring(Vector2 centre, float radius, float halfThickness) {
  return [=](Vector2 p) { return std::fabs(Length(p - centre) - radius) - halfThickness; };
}

// The box turns by rotating the sample point the opposite way into the box's own axes, so the rest
// of the formula can treat it as upright. Keep cornerRadius no larger than the smaller half
// extent; when the two are equal, the short ends become half circles.
Shape Box(Vector2 centre, Vector2 half, float cornerRadius, float degrees = 0.0f) {
  const float c = std::cos(degrees * engine::Mathf::Deg2Rad);
  const float s = std::sin(degrees * engine::Mathf::Deg2Rad);
  return [=](Vector2 p) {
    const Vector2 d = p - centre;
    const Vector2 local(d.x * c + d.y * s, -d.x * s + d.y * c);
    // q is measured from the centre of the nearest corner arc. For half 32 and cornerRadius 24, a
    // point in the middle of the right side has local (32, 0), so q is (24, -8), outside is (24,
    // 0) and the result is 24 + 0 - 24 = 0, exactly on the edge.
    const Vector2 q(std::fabs(local.x) - half.x + cornerRadius, std::fabs(local.y) - half.y + cornerRadius);
    const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    // Length(outside) measures points beyond the arc centres, while the min term supplies the
    // negative depth of points within them, where outside is zero.
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

// A line with round ends. The two ends must differ, because the squared length of the line is the
// divisor below.
Shape Segment(Vector2 a, Vector2 b, float radius) {
  return [=](Vector2 p) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    // h is the position of the closest point along the line, from 0 at a to 1 at b. Clamping it
    // makes points past an end measure to that end, which rounds the caps.
    const float h = engine::Mathf::Clamp01((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y));
    return Length(pa - ba * h) - radius;
  };
}

// Convex polygon, corners in either winding.
Shape Polygon(std::vector<Vector2> corners) {
  // The sum is twice the signed area, and its sign tells the winding. It flips the edge normals
  // for clockwise corners, so callers such as ShieldIcon can list corners in either direction.
  float area = 0.0f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector2 a = corners[i];
    const Vector2 b = corners[(i + 1) % corners.size()];
    area += a.x * b.y - b.x * a.y;
  }
  const float winding = area >= 0.0f ? 1.0f : -1.0f;
  return [corners = std::move(corners), winding](Vector2 p) {
    // A point is inside when it lies behind every edge, so the largest edge distance decides.
    // Consecutive corners must differ, since the edge length divides. Beyond a corner this is less
    // than the true distance, which keeps corners sharp instead of rounded.
    float distance = -1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Vector2 a = corners[i];
      const Vector2 b = corners[(i + 1) % corners.size()];
      const Vector2 edge = b - a;
      const float length = Length(edge);
      // Outward normal of a counter-clockwise edge is (dy, -dx).
      const float outward = winding * ((p.x - a.x) * edge.y - (p.y - a.y) * edge.x) / length;
      distance = std::max(distance, outward);
    }
    return distance;
  };
}

// The nearest shape wins, so the minimum is the distance to the group. An empty list would leave
// 1e9 and paint nothing.
Shape Union(std::initializer_list<Shape> shapes) {
  std::vector<Shape> all(shapes);
  return [all](Vector2 p) {
    float distance = 1e9f;
    for (const Shape& shape : all) distance = std::min(distance, shape(p));
    return distance;
  };
}

// A point has to be inside both shapes, so the larger distance decides. SoundIcon uses this to cut
// rings down to arcs.
Shape Intersection(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), b(p)); };
}

// The points of a regular star, alternating outer and inner radius, as a union of kites
// (a star is not convex, each of its points with the centre is).
Shape Star(Vector2 centre, float outer, float inner, int points) {
  std::vector<Shape> kites;
  for (int i = 0; i < points; ++i) {
    // The first tip sits at 90 degrees and the others follow evenly. With 5 points the tips are 72
    // degrees apart, and the inner corners lie 36 degrees to either side of their tip.
    const float tip = engine::Mathf::PI * 0.5f + i * 2.0f * engine::Mathf::PI / points;
    const float step = engine::Mathf::PI / points;
    const Vector2 tipPoint = centre + Vector2(std::cos(tip), std::sin(tip)) * outer;
    const Vector2 left = centre + Vector2(std::cos(tip - step), std::sin(tip - step)) * inner;
    const Vector2 right = centre + Vector2(std::cos(tip + step), std::sin(tip + step)) * inner;
    kites.push_back(Polygon({centre, right, tipPoint, left}));
  }
  return [kites](Vector2 p) {
    float distance = 1e9f;
    for (const Shape& kite : kites) distance = std::min(distance, kite(p));
    return distance;
  };
}

// Holds an image of straight, not premultiplied, colours while it is being built. Fill and Erase
// return the painter so calls can be chained on a temporary; the sprite from Make has its own
// texture and outlives it.
class Painter {
 public:
  // Pixels start as transparent white rather than transparent black, so filtering across a white
  // shape's edge does not pull in a dark fringe.
  Painter(int width, int height) : width_(width), height_(height), pixels_(width * height, Color(1, 1, 1, 0)) {}

  // Source-over blending. Half coverage of opaque white on an opaque pixel gives a = 0.5, keep =
  // 0.5 and outAlpha = 1, an even mix; on an empty pixel it gives pure white with alpha 0.5.
  Painter& Fill(const Shape& shape, Color color = Color::white) {
    Visit(shape, [&](Color& pixel, float coverage) {
      const float a = color.a * coverage;
      const float outAlpha = a + pixel.a * (1.0f - a);
      // Both the paint and the pixel are fully transparent here, and the division below would be
      // by zero.
      if (outAlpha <= 0.0f) return;
      const float keep = pixel.a * (1.0f - a);
      pixel = Color((color.r * a + pixel.r * keep) / outAlpha, (color.g * a + pixel.g * keep) / outAlpha,
                    (color.b * a + pixel.b * keep) / outAlpha, outAlpha);
    });
    return *this;
  }

  // Cuts the shape out (towards transparent).
  Painter& Erase(const Shape& shape) {
    // Just alpha shrinks and the colour stays, so a half-erased edge keeps its hue.
    Visit(shape, [](Color& pixel, float coverage) { pixel.a *= 1.0f - coverage; });
    return *this;
  }

  // The same border, in pixels, goes to all four sides; the default 0 gives a sprite without
  // slicing margins. The painter is not changed, so it could go on painting afterwards.
  std::shared_ptr<engine::Sprite> Make(std::string name, float border = 0.0f) const {
    auto texture = std::make_shared<engine::Texture2D>(width_, height_, name);
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) texture->SetPixel(x, y, pixels_[y * width_ + x]);
    }
    texture->Apply();
    return engine::Sprite::Create(texture,
                                  engine::Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)),
                                  {0.5f, 0.5f}, 100.0f, engine::Vector4(border, border, border, border));
  }

 private:
  // Runs blend on the pixels the shape touches, and is the one place where distances become
  // coverage.
  template <class Blend>
  void Visit(const Shape& shape, Blend&& blend) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // Sampling at the pixel centre, a distance of -0.5 or less gives full coverage, 0 gives
        // half and 0.5 or more gives none.
        const float coverage = engine::Mathf::Clamp01(0.5f - shape(Vector2(x + 0.5f, y + 0.5f)));
        if (coverage > 0.0f) blend(pixels_[y * width_ + x], coverage);
      }
    }
  }

  int width_;
  int height_;
  std::vector<Color> pixels_;
};

constexpr int kIcon = 128;
const Vector2 kMid(64.0f, 64.0f);

// A coloured disc with a white glyph on top. Nothing clips the glyph to the disc, so it has to
// stay within 62 pixels of the centre by its own coordinates.
std::shared_ptr<engine::Sprite> Badge(const std::string& name, Color background, const Shape& glyph) {
  return Painter(kIcon, kIcon).Fill(Circle(kMid, 62.0f), background).Fill(glyph).Make(name);
}

// The tip reaches further from centre than the back edge does, so the centroid lies about 0.083 *
// size to the left. Callers shift the centre right to balance it: at size 44 that is 3.7 pixels,
// and VideoIcon adds 4.
Shape PlayTriangle(Vector2 centre, float size) {
  return Polygon({centre + Vector2(-0.45f * size, -0.55f * size), centre + Vector2(0.65f * size, 0.0f),
                  centre + Vector2(-0.45f * size, 0.55f * size)});
}

Shape CheckMark() { return Union({Segment({34, 66}, {56, 44}, 9.0f), Segment({56, 44}, {96, 88}, 9.0f)}); }

Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

}  // namespace

const std::shared_ptr<engine::Sprite>& RoundedRectSprite() {
  // The corners are 24 pixels and the border is 26, so slicing keeps the curves whole and
  // stretches just the 12 pixels in the middle. The box fills the texture to its edges, leaving no
  // margin around a panel.
  static const auto sprite = Painter(64, 64).Fill(Box({32, 32}, {32, 32}, 24.0f)).Make("UI/RoundedRect", 26.0f);
  return sprite;
}

const std::shared_ptr<engine::Sprite>& CircleSprite() {
  static const auto sprite = Painter(kIcon, kIcon).Fill(Circle(kMid, 63.0f)).Make("UI/Circle");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& RingSprite() {
  static const auto sprite = Painter(256, 256).Fill(Ring({128, 128}, 112.0f, 14.0f)).Make("UI/Ring");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& GearIcon() {
  static const auto sprite = [] {
    Painter painter(kIcon, kIcon);
    painter.Fill(Circle(kMid, 38.0f));
    // Eight teeth, 45 degrees apart, each turned to point outwards. A tooth spans 35 to 57 pixels
    // from the middle, so it starts inside the disc of radius 38 and leaves no gap. The hole is
    // cut last, once the body is complete.
    for (int tooth = 0; tooth < 8; ++tooth) {
      const float angle = tooth * 45.0f;
      const float radians = angle * engine::Mathf::Deg2Rad;
      painter.Fill(Box(kMid + Vector2(std::cos(radians), std::sin(radians)) * 46.0f, {11.0f, 9.0f}, 3.0f, angle));
    }
    return painter.Erase(Circle(kMid, 16.0f)).Make("UI/Gear");
  }();
  return sprite;
}

const std::shared_ptr<engine::Sprite>& CrossIcon() {
  static const auto sprite = Painter(kIcon, kIcon)
                                 .Fill(Union({Segment({30, 30}, {98, 98}, 11.0f), Segment({30, 98}, {98, 30}, 11.0f)}))
                                 .Make("UI/Cross");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& VideoIcon() {
  static const auto sprite = Painter(kIcon, kIcon)
                                 .Fill(Box(kMid, {58, 42}, 14.0f))
                                 .Erase(PlayTriangle(kMid + Vector2(4, 0), 44.0f))
                                 .Make("UI/Video");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& CoinIcon() {
  static const auto sprite = Painter(kIcon, kIcon)
                                 .Fill(Circle(kMid, 60.0f))
                                 .Erase(Ring(kMid, 44.0f, 3.5f))
                                 .Erase(Box(kMid, {7, 24}, 6.0f))
                                 .Make("UI/Coin");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& HandIcon() {
  // The finger and the thumb both start inside the palm box, which spans x 38 to 98 and y 14 to
  // 70, so the three parts read as one outline.
  static const auto sprite = Painter(kIcon, kIcon)
                                 .Fill(Union({Segment({58, 62}, {58, 114}, 11.0f), Box({68, 42}, {30, 28}, 13.0f),
                                              Segment({40, 52}, {26, 74}, 9.0f)}))
                                 .Make("UI/Hand");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& ShieldIcon() {
  // The box ends at y 64 while the triangle begins at y 72, and this overlap of 8 pixels hides the
  // joint. The check mark is erased, not painted, so whatever lies behind the icon shows through
  // it.
  static const auto sprite = Painter(kIcon, kIcon)
                                 .Fill(Union({Box({64, 88}, {42, 24}, 8.0f), Polygon({{22, 72}, {106, 72}, {64, 8}})}))
                                 .Erase(CheckMark())
                                 .Make("UI/Shield");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& SoundIcon() {
  static const auto sprite = [] {
    // A half-plane, negative to the right of x. Intersected with a ring around the speaker's
    // mouth, it leaves just the arc on that side.
    const auto rightOf = [](float x) { return Shape([x](Vector2 p) { return x - p.x; }); };
    return Painter(kIcon, kIcon)
        .Fill(Union({Box({30, 64}, {12, 18}, 3.0f), Polygon({{38, 48}, {66, 22}, {66, 106}, {38, 80}})}))
        .Fill(Intersection(Ring({66, 64}, 24.0f, 5.0f), rightOf(78)))
        .Fill(Intersection(Ring({66, 64}, 44.0f, 5.0f), rightOf(82)))
        .Make("UI/Sound");
  }();
  return sprite;
}

const std::shared_ptr<engine::Sprite>& VibrationIcon() {
  // The screen is cut out 4 pixels above the middle, leaving a rim of 8 pixels at one end and 16
  // at the other. The bars mirror each other around x 64: 18 with 110, and 6 with 122.
  static const auto sprite = Painter(kIcon, kIcon)
                                 .Fill(Box(kMid, {24, 44}, 8.0f))
                                 .Erase(Box(kMid + Vector2(0, 4), {16, 32}, 3.0f))
                                 .Fill(Union({Segment({18, 44}, {18, 84}, 5.0f), Segment({110, 44}, {110, 84}, 5.0f),
                                              Segment({6, 54}, {6, 74}, 4.0f), Segment({122, 54}, {122, 74}, 4.0f)}))
                                 .Make("UI/Vibration");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& ToggleOnSprite() {
  // The hole is centred on the arc of the right end, at 126 - 30 = 96, so a rim of 6 pixels
  // follows it around the end.
  static const auto sprite =
      Painter(kIcon, 64).Fill(Box({64, 32}, {62, 30}, 30.0f)).Erase(Circle({96, 32}, 24.0f)).Make("UI/ToggleOn");
  return sprite;
}

const std::shared_ptr<engine::Sprite>& ToggleOffSprite() {
  // The inside has to be erased before the knob is filled, or the knob would vanish with it. The
  // rim is 7 pixels wide, and the knob shares the left arc's centre at x 32, 5 pixels clear of the
  // rim.
  static const auto sprite = Painter(kIcon, 64)
                                 .Fill(Box({64, 32}, {62, 30}, 30.0f))
                                 .Erase(Box({64, 32}, {55, 23}, 23.0f))
                                 .Fill(Circle({32, 32}, 18.0f))
                                 .Make("UI/ToggleOff");
  return sprite;
}

std::shared_ptr<engine::Sprite> BoosterSprite(marudo::RVTypeName type) {
  using marudo::RVTypeName;
  // Painted on first request per offer and kept, like the fixed pictures above.
  static std::vector<std::pair<RVTypeName, std::shared_ptr<engine::Sprite>>> painted;
  // A linear search is enough for this handful of offers, and a hit returns before any painting.
  for (const auto& [paintedType, sprite] : painted) {
    if (paintedType == type) return sprite;
  }
  const std::string name = "UI/Booster/" + std::string(marudo::ToString(type));
  std::shared_ptr<engine::Sprite> sprite;
  switch (type) {
    case RVTypeName::BoosterRv_MugungwhaSpeed:
      sprite = Badge(name, Rgb(255, 140, 26),
                     Union({Segment({38, 92}, {62, 64}, 9), Segment({62, 64}, {38, 36}, 9),
                            Segment({66, 92}, {90, 64}, 9), Segment({90, 64}, {66, 36}, 9)}));
      break;
    case RVTypeName::BoosterRv_HotNeedle:
      sprite = Badge(name, Rgb(220, 50, 40), Union({Segment({36, 30}, {88, 96}, 5), Circle({92, 100}, 9)}));
      break;
    case RVTypeName::BoosterRv_SeeTheMarbles:
      sprite = Badge(name, Rgb(130, 70, 200), [](Vector2 p) {
        // Two discs of radius 56, centred 40 above and below the middle, overlap in an eye shape
        // 32 pixels tall and about 78 wide. Negating the pupil's distance cuts it out, so the
        // badge colour shows there.
        const float lens = std::max(Length(p - Vector2(64, 24)) - 56.0f, Length(p - Vector2(64, 104)) - 56.0f);
        const float pupil = Length(p - kMid) - 16.0f;
        return std::max(lens, -pupil);
      });
      break;
    case RVTypeName::BoosterRv_GlassBridgeHint:
      sprite = Badge(name, Rgb(40, 170, 210),
                     Union({Box({48, 40}, {12, 12}, 3), Box({80, 40}, {12, 12}, 3), Box({48, 64}, {12, 8}, 3),
                            Box({80, 64}, {12, 8}, 3), Box({48, 88}, {12, 12}, 3), Box({80, 88}, {12, 12}, 3)}));
      break;
    case RVTypeName::BoosterRv_TugPullingPower:
      sprite = Badge(name, Rgb(150, 95, 50),
                     Union({Segment({34, 64}, {94, 64}, 6), Polygon({{20, 64}, {40, 84}, {40, 44}}),
                            Polygon({{108, 64}, {88, 44}, {88, 84}})}));
      break;
    case RVTypeName::BoosterRv_SquidBattlePower:
      sprite = Badge(name, Rgb(235, 80, 150), Star(kMid, 46, 20, 5));
      break;
    case RVTypeName::BoosterRv_KillAndRunHint:
      sprite = Badge(name, Rgb(150, 20, 30), Union({Ring(kMid, 38, 6), Ring(kMid, 18, 5), Circle(kMid, 6)}));
      break;
    case RVTypeName::BoosterRv_SecretWalking:
      sprite =
          Badge(name, Rgb(60, 170, 80), Union({Box({48, 52}, {11, 20}, 10, 10), Box({80, 78}, {11, 20}, 10, -10)}));
      break;
    // Both values get the same picture, but under their own names and as separate cache entries.
    case RVTypeName::None:
    case RVTypeName::SkipRv_Level:
      sprite = Badge(name, Rgb(120, 120, 130), PlayTriangle(kMid + Vector2(5, 0), 48.0f));
      break;
  }
  painted.emplace_back(type, sprite);
  return sprite;
}

std::shared_ptr<engine::Sprite> ComplimentSprite(marudo::ComplimentName name) {
  // The first call paints all three badges, whichever one was asked for.
  static const auto perfect = Badge("UI/Compliment/Perfect", Rgb(250, 190, 30), Star(kMid, 50, 22, 5));
  static const auto excellent = Badge("UI/Compliment/Excellent", Rgb(60, 130, 240), Star(kMid, 50, 22, 6));
  static const auto awesome = Badge("UI/Compliment/Awesome", Rgb(240, 80, 160), Star(kMid, 50, 26, 8));
  switch (name) {
    case marudo::ComplimentName::Perfect:
      return perfect;
    case marudo::ComplimentName::Excellent:
      return excellent;
    case marudo::ComplimentName::Awesome:
      return awesome;
  }
  return perfect;
}

std::shared_ptr<engine::Sprite> PopUpSprite(marudo::PopUpImgTypeName type) {
  static const auto great = Badge("UI/PopUp/Great", Rgb(80, 190, 90), CheckMark());
  static const auto awesome = Badge("UI/PopUp/Awesome", Rgb(240, 130, 40), Star(kMid, 48, 22, 5));
  static const auto cool = Badge("UI/PopUp/Cool", Rgb(60, 170, 230), Star(kMid, 48, 30, 4));
  switch (type) {
    case marudo::PopUpImgTypeName::GreatImg:
      return great;
    case marudo::PopUpImgTypeName::AwesomeImg:
      return awesome;
    case marudo::PopUpImgTypeName::CoolImg:
      return cool;
    // A null sprite here means there is no picture to show, so callers must be ready for one.
    case marudo::PopUpImgTypeName::None:
      return nullptr;
  }
  return nullptr;
}

}  // namespace content::ui
