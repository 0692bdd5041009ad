/*
 * Checks how Texture2D stores, clamps and versions its pixels, and how a Sprite turns a pixel rect
 * into uv and world size. No test world is needed, as the pixels are read back directly from the
 * objects.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"

namespace engine {
namespace {

TEST(Texture2DTest, PixelsAreAddressedFromTheLowerLeftAndClampedAtTheEdges) {
  Texture2D texture(3, 2);
  // A new texture starts out transparent black.
  EXPECT_EQ(texture.GetPixel32(1, 1), Color32(0, 0, 0, 0));
  // A pixel's index is y * width + x, so (2, 1) is 1 * 3 + 2 = 5.
  texture.SetPixel(2, 1, Color::red);
  texture.SetPixel(0, 0, Color(0.0f, 0.0f, 1.0f, 0.5f));
  // Row-major from the bottom row.
  EXPECT_EQ(texture.GetPixels32()[5], Color32(255, 0, 0, 255));
  // An alpha of 0.5 is 127.5 of 255 and is rounded up to 128.
  EXPECT_EQ(texture.GetPixels32()[0], Color32(0, 0, 255, 128));
  // Reads outside clamp to the nearest edge pixel; writes outside are dropped.
  EXPECT_EQ(texture.GetPixel32(9, 9), Color32(255, 0, 0, 255));
  EXPECT_EQ(texture.GetPixel32(-4, -1), Color32(0, 0, 255, 128));
  texture.SetPixel(3, 0, Color::white);
  texture.SetPixel(-1, 0, Color::white);
  // Index 2 is (2, 0), the pixel a clamped write to (3, 0) would have hit.
  EXPECT_EQ(texture.GetPixels32()[2], Color32(0, 0, 0, 0));
  EXPECT_EQ(texture.GetPixel(2, 1), Color::red);
}

TEST(Texture2DTest, ApplyBumpsTheVersionAndBulkWritesMustMatchTheSize) {
  Texture2D texture(2, 2);
  const auto before = texture.version();
  texture.SetPixel(0, 0, Color::white);
  // Writing alone leaves the version as it was; Apply is what marks the change.
  EXPECT_EQ(texture.version(), before);
  texture.Apply();
  EXPECT_EQ(texture.version(), before + 1);
  // Three pixels do not fill a 2x2 texture: the write is refused and the old contents stay.
  EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(3)));
  EXPECT_EQ(texture.GetPixel32(0, 0), Color32(255, 255, 255, 255));
  EXPECT_TRUE(texture.SetPixels32(std::vector<Color32>(4, Color32(9, 9, 9, 9))));
  EXPECT_EQ(texture.GetPixel32(1, 1), Color32(9, 9, 9, 9));
}

TEST(SpriteTest, UvCoverItsRectOfTheTexture) {
  auto texture = std::make_shared<Texture2D>(200, 100, "Sheet");
  // x from 50 to 150 of 200 gives u from 0.25 to 0.75. At 50 pixels per unit, 100 by 50 pixels
  // measure 2 by 1.
  auto sprite = Sprite::Create(texture, Rect(50.0f, 25.0f, 100.0f, 50.0f), {0.5f, 0.0f}, 50.0f);
  EXPECT_EQ(sprite->name, "Sheet");
  EXPECT_EQ(sprite->uvMin(), Vector2(0.25f, 0.25f));
  EXPECT_EQ(sprite->uvMax(), Vector2(0.75f, 0.75f));
  EXPECT_EQ(sprite->bounds(), Vector2(2.0f, 1.0f));
}

}  // namespace
}  // namespace engine
