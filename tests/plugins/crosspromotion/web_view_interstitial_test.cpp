/*
 * Drives the full-screen interstitial of the house-ad web views in a headless world and checks
 * what the game is told about it. Show hands over an ad and runs one frame; the answers land in
 * the interstitials list of the WebViewScreen fixture as method name and id, so comparing the
 * whole list checks order and count together. The tests then act on the open view found through
 * WebViewAdView::OpenFullScreen(), by taps, Close or destruction. The parameterised part at the
 * end repeats one layout check on several screen shapes.
 */
#include "plugins/crosspromotion/web_view_interstitial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/platform/url_opener.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "plugins/crosspromotion/web_view_ad_view.h"
#include "tests/plugins/crosspromotion/web_view_test_screen.h"

namespace {

using plugins::WebViewAdView;
using plugins::WebViewInterstitial;
using Strings = std::vector<std::string>;

class WebViewInterstitialTest : public web_view_test::WebViewScreen {
 protected:
  // The frame after the call lets the ad open and its first message arrive; the tests read both
  // straight after Show.
  void Show(const std::string& id, const std::string& content) {
    interstitial->ShowInterstitial(id, hostPage, web_view_test::DisplayContent(content));
    world.Frame();
  }

  const std::shared_ptr<WebViewInterstitial>& interstitial = WebViewInterstitial::Shared();
};

TEST_F(WebViewInterstitialTest, TheAdCoversTheScreenReportsOneClickAndItsCloseInOrder) {
  Show("i1", picturePath);
  EXPECT_EQ(interstitials, Strings{"OnAdShown i1"});
  WebViewAdView* view = WebViewAdView::OpenFullScreen();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->closeButton(), nullptr);

  // Both points lie near the screen's edge, off the picture and the close button. The front
  // raycast hit must belong to the ad's hierarchy, or the tap would go to the game's button, which
  // fills the screen underneath.
  for (const engine::Vector2 corner : {engine::Vector2(3.0f, 3.0f), engine::Vector2(10.0f, 600.0f)}) {
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(corner, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().gameObject->transform().IsChildOf(&view->transform())) << corner.x << ", " << corner.y;
    Tap(corner);
  }
  EXPECT_EQ(gameClicks, 0) << "nothing behind the ad is pressed";
  EXPECT_EQ(interstitials, Strings{"OnAdShown i1"}) << "the shade is no click area";
  ASSERT_EQ(WebViewAdView::OpenFullScreen(), view) << "and no close button";

  // Taken as a plain point while the view exists, because the same spot is tapped again after the
  // ad has closed. The two taps in a row must give a single OnAdClicked.
  const engine::Vector2 picture = web_view_test::CentreOf(*view->clickArea());
  Tap(picture);
  Tap(picture);
  Tap(web_view_test::CentreOf(*view->closeButton()));
  EXPECT_EQ(interstitials, (Strings{"OnAdShown i1", "OnAdClicked i1", "OnAdHidden i1"}));
  EXPECT_EQ(WebViewAdView::OpenFullScreen(), nullptr);
  EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());
  // With the ad gone, the same point lands on the game's button: gameClicks goes from 0 to 1 and
  // the ad messages stay at three.
  Tap(picture);
  EXPECT_EQ(gameClicks, 1) << "the game takes touches again";
  EXPECT_EQ(interstitials.size(), 3u);
}

TEST_F(WebViewInterstitialTest, ASecondAdWhileOneIsUpFailsToShowAndTheFirstStays) {
  Show("i1", picturePath);
  Show("i2", picturePath);
  EXPECT_EQ(interstitials, (Strings{"OnAdShown i1", "OnAdFailedToShow i2"}));
  ASSERT_NE(WebViewAdView::OpenFullScreen(), nullptr);
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
  // Closing frees the screen, and the frame delivers OnAdHidden for i1 before i3 is asked for,
  // which fixes the order of the last two messages.
  WebViewAdView::OpenFullScreen()->Close();
  world.Frame();
  Show("i3", picturePath);
  EXPECT_EQ(interstitials, (Strings{"OnAdShown i1", "OnAdFailedToShow i2", "OnAdHidden i1", "OnAdShown i3"}));
}

TEST_F(WebViewInterstitialTest, AnAdThatCannotBeShownIsReportedAsSuch) {
  Show("i1", folder / "missing.png");
  EXPECT_EQ(interstitials, Strings{"OnAdFailedToShow i1"});
  EXPECT_EQ(WebViewAdView::OpenFullScreen(), nullptr);
}

TEST_F(WebViewInterstitialTest, WithAutomaticClosingItClosesAfterTheFramesAsked) {
  // Show already runs one frame, so 8 more make 9, one short of the 10 asked for. The next 3 bring
  // the total to 12, which leaves room for the close and its message.
  interstitial->SetAutoCloseFrames(10);
  Show("i1", picturePath);
  world.Frames(8);
  EXPECT_EQ(interstitials, Strings{"OnAdShown i1"});
  world.Frames(3);
  EXPECT_EQ(interstitials, (Strings{"OnAdShown i1", "OnAdHidden i1"}));
}

TEST_F(WebViewInterstitialTest, AnAdGoingWithItsSceneIsReportedHidden) {
  Show("i1", picturePath);
  // The object is destroyed without a call to Close, so OnAdHidden has to come from the teardown
  // itself. A game waiting for that message would otherwise wait for good.
  engine::Destroy(&WebViewAdView::OpenFullScreen()->gameObject());
  world.Frames(2);
  EXPECT_EQ(interstitials, (Strings{"OnAdShown i1", "OnAdHidden i1"}));
}

TEST_F(WebViewInterstitialTest, AVideoIsDrawnByItsFirstFrame) {
  const std::string video = folder / "ad.mp4";
  // Red over green for the first second, then blue: only the first frame may be drawn.
  const std::string command =
      "ffmpeg -v error -nostdin -f lavfi -i color=c=green:size=48x64:rate=10:d=1 -f lavfi -i "
      "color=c=blue:size=48x64:rate=10:d=1 -filter_complex \"[0]drawbox=x=0:y=0:w=48:h=32:color=red:t=fill[a];"
      "[a][1]concat=n=2:v=1\" -pix_fmt yuv420p -c:v libx264 -y " + video + " > /dev/null 2>&1";
  // A non-zero result covers an absent tool as well as one built without libx264; without the
  // video there is nothing to test, so the test is skipped, not failed.
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the ffmpeg tool with libx264 makes the test video";
  Show("i1", video);
  ASSERT_EQ(interstitials, Strings{"OnAdShown i1"});
  const auto& picture = WebViewAdView::OpenFullScreen()->picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 48);
  EXPECT_EQ(picture->height(), 64);
  // Texture rows count from the bottom while drawbox counts from the top, so y = 60 of 64 lies in
  // the red half and y = 4 in the green one. Low blue rules out a frame from the second half of
  // the video. The limits are loose because the conversion to yuv420p and the compression shift
  // colours, and ffmpeg's green is only 128 strong.
  const engine::Color32 top = picture->GetPixel32(24, 60);
  const engine::Color32 bottom = picture->GetPixel32(24, 4);
  EXPECT_GT(top.r, 200) << top;
  EXPECT_LT(top.b, 60) << top;
  EXPECT_GT(bottom.g, 100) << bottom;
  EXPECT_LT(bottom.b, 60) << bottom;
}

}  // namespace

namespace {

struct ScreenSize {
  // Becomes the suffix of the test name, so it must be unique and keep to characters that gtest
  // allows there.
  const char* name;
  int width;
  int height;
};

class WebViewFullScreenLayout : public WebViewInterstitialTest, public ::testing::WithParamInterface<ScreenSize> {};

// Half a pixel of slack on each side absorbs rounding in the layout: against an outer edge at 0,
// an inner edge at -0.4 passes and one at -0.6 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
         inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

TEST_P(WebViewFullScreenLayout, ThePictureAndTheCloseButtonStayOnScreenApartAndThePictureKeepsItsShape) {
  // Replaces the default size set by the base fixture. The frame before Show lets the world take
  // up the new size before the ad is laid out.
  engine::Screen::SetSize(GetParam().width, GetParam().height);
  world.Frame();
  Show("i1", picturePath);
  WebViewAdView* view = WebViewAdView::OpenFullScreen();
  ASSERT_NE(view, nullptr);
  world.Frame();
  const engine::Rect screen(0.0f, 0.0f, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
  const engine::Rect picture =
      static_cast<const engine::RectTransform&>(view->clickArea()->transform()).GetScreenRect();
  const engine::Rect close = static_cast<const engine::RectTransform&>(view->closeButton()->transform()).GetScreenRect();
  EXPECT_TRUE(Inside(picture, screen)) << picture.x << " " << picture.y << " " << picture.width << " " << picture.height;
  EXPECT_TRUE(Inside(close, screen)) << close.x << " " << close.y;
  EXPECT_FALSE(picture.Overlaps(close)) << "the close button covers no part of the ad";
  EXPECT_NEAR(picture.width / picture.height, 2.0f, 0.01f) << "the 64 × 32 picture keeps its shape";
  // The limit is half of the smaller of two widths. Phone: min(621, 700) gives 310.5; Desktop:
  // min(1280, 375) gives 187.5. Phone and Tall are bound by the screen's width, Desktop and Square
  // by its height.
  EXPECT_GT(picture.width, 0.5f * std::min(screen.width, 1000.0f / 1920.0f * screen.height))
      << "and is not a postage stamp";
}

INSTANTIATE_TEST_SUITE_P(Screens, WebViewFullScreenLayout,
                         ::testing::Values(ScreenSize{"Phone", 621, 1344}, ScreenSize{"Desktop", 1280, 720},
                                           ScreenSize{"Square", 800, 800}, ScreenSize{"Tall", 400, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
