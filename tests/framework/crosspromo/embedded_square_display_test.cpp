/*
 * Tests the component that keeps an embedded square on screen inside a UI object. The fixture
 * replaces the video decoder, starts the service and puts an image, a button and the display on
 * one object; each test then delivers a waterfall and steps frames until the display has fetched a
 * square by itself. From there the tests follow the picture from decoder through render texture to
 * image, a click that ends the square, and the destruction of the whole object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/video_player.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "framework/crosspromo/embedded_square.h"
#include "framework/crosspromo/embedded_square_display.h"
#include "tests/framework/crosspromo/cross_promo_fixture.h"

namespace {

using namespace crosspromo_test;
using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::EmbeddedSquareDisplay;

// Five red 4x4 frames at 10 per second.
class ColourDecoder final : public engine::IVideoDecoder {
 public:
  // Ignores the path and succeeds for whatever file is opened, so the served bytes need not be a
  // real video.
  engine::VideoOpenResult Open(const std::string&) override { return {true, engine::VideoInfo{4, 4, 10.0, 5}, {}}; }
  engine::VideoFrameStatus ReadFrame(std::vector<engine::Color32>& pixels) override {
    // Calls one to five deliver a frame with `next_` at 0 to 4; the sixth reports the end, and so
    // does each later call until Rewind sets the counter back.
    if (next_++ >= 5) return engine::VideoFrameStatus::End;
    // 16 pixels are the 4x4 announced by Open; the two have to change together.
    pixels.assign(16, engine::Color32(220, 20, 20, 255));
    return engine::VideoFrameStatus::Ready;
  }
  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  int next_ = 0;
};

class CrossPromoSquareDisplayTest : public CrossPromoFixture {
 protected:
  CrossPromoSquareDisplayTest() {
    // The factory is static and shared by every player, so it has to be set before the display
    // creates one.
    engine::VideoPlayer::SetDecoderFactory([] { return std::make_unique<ColourDecoder>(); });
    // Behaviour 2 makes a click hide the square, which the click test depends on.
    CrossPromoNode(ScriptedWaterfallSource::kName, {{"embeddedSquareConfiguration", {{"behaviourOnClick", 2}}}});
    StartService();
    object = &world.scene().CreateObject<engine::RectTransform>("HouseSquare");
    image = &object->AddComponent<engine::RawImage>();
    button = &object->AddComponent<engine::Button>();
    display = &object->AddComponent<EmbeddedSquareDisplay>();
    display->SetService(service.get());
  }
  // Takes the factory back out, or players in later tests would go on decoding red frames.
  ~CrossPromoSquareDisplayTest() override { engine::VideoPlayer::SetDecoderFactory(nullptr); }

  // The scene owns the object and its components; these pointers only observe and must not be used
  // once the object is destroyed.
  engine::GameObject* object = nullptr;
  engine::RawImage* image = nullptr;
  engine::Button* button = nullptr;
  EmbeddedSquareDisplay* display = nullptr;
};

TEST_F(CrossPromoSquareDisplayTest, ShowsTheSquaresVideoInItsImageOnceAnAdIsReady) {
  // The display gets frames to look for an ad before there is a waterfall, and has to stay hidden
  // meanwhile.
  RunSeconds(1.5);
  EXPECT_FALSE(image->enabled()) << "nothing to show yet";
  EXPECT_EQ(display->square(), nullptr);
  const auto entry = Entry("com.a", false);
  Serve(entry);
  Controller(AdUnit::EmbeddedSquare).SetWaterfallsData({entry});
  ASSERT_TRUE(FramesUntil([&] { return display->square() != nullptr; }));
  EXPECT_TRUE(image->enabled());
  ASSERT_EQ(image->renderTexture, display->texture());
  RunSeconds(0.2);
  ASSERT_NE(image->mainTexture(), nullptr);
  const engine::Color32 shown = image->mainTexture()->GetPixel32(2, 2);
  // The decoder's red is 220 and its green 20. The wide limits of 150 and 100 tolerate colour
  // changes on the way but still reject a black or grey picture.
  EXPECT_GT(shown.r, 150);
  EXPECT_LT(shown.g, 100);
  EXPECT_EQ(display->square()->currentlyDisplayedAdInfo().promotedAppId, "com.a");
}

TEST_F(CrossPromoSquareDisplayTest, AClickHidesTheSquareAndTheDisplayWaitsForTheNextOne) {
  const auto entry = Entry("com.a", false);
  Serve(entry);
  Controller(AdUnit::EmbeddedSquare).SetWaterfallsData({entry});
  ASSERT_TRUE(FramesUntil([&] { return display->square() != nullptr; }));
  button->onClick();
  // Checked without stepping a frame: the click itself releases the square, disables the image and
  // removes the player.
  EXPECT_EQ(display->square(), nullptr);
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(object->GetComponent<engine::VideoPlayer>(), nullptr);
  // Nobody asks the display to go on. It looks for another square on its own, and with a single
  // entry the queue yields the same app again.
  ASSERT_TRUE(FramesUntil([&] { return display->square() != nullptr; })) << "the queue still has the ad";
}

TEST_F(CrossPromoSquareDisplayTest, DestroyingTheDisplayEndsItsSquare) {
  const auto entry = Entry("com.a", false);
  Serve(entry);
  Controller(AdUnit::EmbeddedSquare).SetWaterfallsData({entry});
  ASSERT_TRUE(FramesUntil([&] { return display->square() != nullptr; }));
  // Held weakly, so that the test itself does not keep the square alive.
  std::weak_ptr<Velmora::CrossPromo::EmbeddedSquare> square = display->square()->weak_from_this();
  world.scene().Destroy(*object);
  world.Frame();
  // Either outcome is fine: the square is freed, or something still holds it but it is marked as
  // destroyed.
  EXPECT_TRUE(square.expired() || square.lock()->isDestroyed());
  // Keeps stepping frames with the display gone, so that work still pointing at it would come to
  // light here.
  RunSeconds(0.5);
}

}  // namespace
