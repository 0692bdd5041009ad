/*
 * Checks that a Text component lays out glyphs at the canvas scale but reports sizes in canvas
 * units, and that its mesh follows a changed string.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/text/text_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

class TextComponentTest : public uitest::UiFixture {};

TEST_F(TextComponentTest, LaysOutInItsRectWithTheCanvasScale) {
  Canvas& canvas = MakeCanvas("Canvas");
  canvas.SetScaleFactor(2.0f);
  auto& text = MakeGraphic<Text>("Label", canvas.transform(), Vector2::zero, {300.0f, 100.0f});
  ASSERT_NE(text.font, nullptr);
  text.text = "Hello";
  text.fontSize = 20;
  text.alignment = TextAnchor::MiddleCenter;
  const TextLayoutResult& first = text.Layout();
  ASSERT_EQ(first.quads.size(), 5u);
  // Centred on the pivot, in canvas units.
  EXPECT_NEAR((first.quads.front().min.x + first.quads.back().max.x) / 2.0f, 0.0f, 2.0f);
  // Font size 20 at scale 2 is measured as a 40 pixel line, then halved back into canvas units.
  EXPECT_NEAR(text.preferredHeight(), text.font->lineHeight(40) / 2.0f, 1e-3f);

  text.text = "Hello world";
  // Eleven characters give ten quads because the space draws nothing; at four vertices a quad the
  // mesh then holds 40.
  EXPECT_EQ(text.Layout().quads.size(), 10u);
  UIMesh mesh;
  text.PopulateMesh(mesh);
  EXPECT_EQ(mesh.vertices.size(), 40u);
  EXPECT_EQ(text.mainTexture(), text.font->texture());
}

}  // namespace
}  // namespace engine
