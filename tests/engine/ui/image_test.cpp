/*
 * Checks the geometry an image produces for its filled, sliced and aspect-preserving forms, along
 * with fill clamping and native size. The mesh tests set up an image, call PopulateMesh directly
 * and measure the triangles by total area and centroid, so they mostly don't depend on how the
 * shape is cut up. Area shows how much is covered and the centroid shows where. No frame is
 * needed, because the mesh is built on demand.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/ui_mesh.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Adds up half the cross product of two edges of each triangle. An empty mesh gives 0.
float MeshArea(const UIMesh& mesh) {
  float area = 0.0f;
  // Written as i + 2 < size because size() - 2 would wrap around for an empty, unsigned-sized
  // list.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]].position;
    const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vector3 c = mesh.vertices[mesh.indices[i + 2]].position;
    // Signed: every triangle must wind counter-clockwise, so a flipped one shows as lost area.
    area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
  }
  return area;
}

// Averages the triangles' centroids weighted by signed area, so the result is the same however the
// shape is split into triangles.
Vector2 MeshCentroid(const UIMesh& mesh) {
  Vector2 sum;
  float total = 0.0f;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]].position;
    const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vector3 c = mesh.vertices[mesh.indices[i + 2]].position;
    const float area = ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
    sum += Vector2((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f) * area;
    total += area;
  }
  // A mesh without area has no centroid; returning zero avoids a division by zero and is what the
  // RadialEmpty case expects.
  return total != 0.0f ? sum / total : Vector2::zero;
}

class ImageTest : public uitest::UiFixture {
 protected:
  // Makes a new canvas on each call. The image is centred on it, so the default size gives a local
  // rect of −100 to 100 by −50 to 50.
  Image& MakeImage(Vector2 size = {200.0f, 100.0f}) {
    return MakeGraphic<Image>("Image", MakeCanvas("Canvas").transform(), Vector2::zero, size);
  }
};

TEST_F(ImageTest, FillAmountIsClampedToZeroOne) {
  Image& image = MakeImage();
  const struct {
    float set;
    float expected;
  } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
  }
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  // The meaning depends on the method: 1 is the right edge for Horizontal but the top edge for
  // Vertical, and for Radial360 0 is the bottom and 2 the top.
  int origin;
  bool clockwise;
  float amount;
  Vector2 centroid;  // of the filled part, in the rect's local space (rect is −100…100 × −50…50)
};

class ImageFills : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFills, CoverTheFilledShareOfTheRect) {
  const FillCase& c = GetParam();
  Image& image = MakeImage();
  image.type = Image::Type::Filled;
  image.fillMethod = c.method;
  image.fillOrigin = c.origin;
  image.fillClockwise = c.clockwise;
  image.SetFillAmount(c.amount);
  UIMesh mesh;
  image.PopulateMesh(mesh);
  // A radial case must use an amount whose share of the angle equals its share of the area. Half a
  // corner fill is 45° and half the area, but a quarter would be 22.5° and cover only about 0.21
  // of it.
  EXPECT_NEAR(MeshArea(mesh), 200.0f * 100.0f * c.amount, 1.0f);
  const Vector2 centroid = MeshCentroid(mesh);
  EXPECT_NEAR(centroid.x, c.centroid.x, 0.5f);
  EXPECT_NEAR(centroid.y, c.centroid.y, 0.5f);
}

// A 0.3 fill from the left covers x −100 to −40, hence the centroid at −70. The corner case leaves
// the triangle (−100, −50), (−100, 50), (100, 50), whose mean is (−33.3, 16.7).
INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFills,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", Image::FillMethod::Horizontal, 0, true, 0.3f, {-70.0f, 0.0f}},
        FillCase{"HorizontalFromRight", Image::FillMethod::Horizontal, 1, true, 0.3f, {70.0f, 0.0f}},
        FillCase{"VerticalFromTop", Image::FillMethod::Vertical, 1, true, 0.5f, {0.0f, 25.0f}},
        // From the bottom, clockwise turns towards the left first.
        FillCase{"RadialQuarterClockwise", Image::FillMethod::Radial360, 0, true, 0.25f, {-50.0f, -25.0f}},
        FillCase{"RadialQuarterCounterClockwise", Image::FillMethod::Radial360, 0, false, 0.25f, {50.0f, -25.0f}},
        FillCase{"RadialHalfFromTop", Image::FillMethod::Radial360, 2, true, 0.5f, {50.0f, 0.0f}},
        FillCase{"RadialFull", Image::FillMethod::Radial360, 0, true, 1.0f, {0.0f, 0.0f}},
        FillCase{"RadialEmpty", Image::FillMethod::Radial360, 0, true, 0.0f, {0.0f, 0.0f}},
        FillCase{"HalfDiscFromBottomFull", Image::FillMethod::Radial180, 0, true, 1.0f, {0.0f, 0.0f}},
        // Angles run in the rect's normalised space, as in the original engine: half a corner
        // fill of a 2:1 rect ends on its diagonal, leaving the upper-left triangle.
        FillCase{"CornerHalf", Image::FillMethod::Radial90, 0, true, 0.5f, {-100.0f + 200.0f / 3.0f, 50.0f - 100.0f / 3.0f}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(ImageTest, SetNativeSizeTakesTheSpritePixelSize) {
  Image& image = MakeImage();
  RectTransform& rect = *image.rectTransform();
  // Stretched anchors make both halves of the test visible: they must survive the call without a
  // sprite and collapse to a point in the call with one.
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  auto texture = std::make_shared<Texture2D>(128, 64);
  image.SetNativeSize();  // no sprite: nothing changes
  EXPECT_EQ(rect.anchorMax(), Vector2::one);

  // The sprite covers only a quarter of the 128 × 64 texture, so the expected size can come from
  // the sprite's rect but not from the texture.
  image.sprite = Sprite::Create(texture, Rect(0.0f, 0.0f, 64.0f, 32.0f));
  image.SetNativeSize();
  EXPECT_EQ(rect.anchorMax(), rect.anchorMin());
  EXPECT_EQ(rect.rect().size(), Vector2(64.0f, 32.0f));
}

TEST_F(ImageTest, SlicedKeepsBordersAndStretchesTheMiddle) {
  Image& image = MakeImage({200.0f, 100.0f});
  auto texture = std::make_shared<Texture2D>(64, 64);
  image.sprite = Sprite::Create(texture, Rect(0.0f, 0.0f, 64.0f, 64.0f), {0.5f, 0.5f}, 100.0f, {16.0f, 16.0f, 16.0f, 16.0f});
  image.type = Image::Type::Sliced;
  UIMesh mesh;
  image.PopulateMesh(mesh);
  // Three columns by three rows, with four vertices for each piece and none shared.
  ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
  EXPECT_NEAR(MeshArea(mesh), 200.0f * 100.0f, 1e-2f);
  // The lower-left piece is the 16-unit corner showing the texture's 16-pixel corner.
  const UIVertex& corner = mesh.vertices[2];
  // Vertex 2 is the corner piece's inner, upper-right vertex: −100 + 16 and −50 + 16. Its texture
  // coordinate is 16/64 = 0.25 on both axes.
  EXPECT_EQ(Vector2(corner.position.x, corner.position.y), Vector2(-84.0f, -34.0f));
  EXPECT_EQ(corner.uv0, Vector2(0.25f, 0.25f));

  image.fillCenter = false;
  image.PopulateMesh(mesh);
  // The centre is 200 − 32 = 168 by 100 − 32 = 68. The same mesh object is filled again, so this
  // also fails if the earlier triangles stay in it.
  EXPECT_NEAR(MeshArea(mesh), 200.0f * 100.0f - 168.0f * 68.0f, 1e-2f);
}

TEST_F(ImageTest, PreserveAspectShrinksToTheSpriteShape) {
  Image& image = MakeImage({200.0f, 100.0f});
  image.sprite = Sprite::Create(std::make_shared<Texture2D>(50, 50), Rect(0.0f, 0.0f, 50.0f, 50.0f));
  image.preserveAspect = true;
  UIMesh mesh;
  image.PopulateMesh(mesh);
  // A square sprite in a 200 × 100 rect is limited by the height, which leaves a 100 × 100 square
  // in the middle.
  EXPECT_NEAR(MeshArea(mesh), 100.0f * 100.0f, 1e-2f);
  EXPECT_NEAR(MeshCentroid(mesh).x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
