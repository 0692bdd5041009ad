/*
 * Checks what the listener of a rewarded full-screen ad hears and when closing the ad grants the
 * reward. Show passes the ad and the recording listener to the plugin and runs the frame that
 * delivers the first event. Events are kept as id, event and data in one string; for hidden, the
 * data says whether the reward was granted. The watching time is set to one second, and the tests
 * step the world to either side of it.
 */
#include "plugins/crosspromotion/web_view_rewarded.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "plugins/crosspromotion/web_view_ad_view.h"
#include "plugins/crosspromotion/web_view_interstitial.h"
#include "tests/plugins/crosspromotion/web_view_test_screen.h"

namespace {

using plugins::WebViewAdView;
using plugins::WebViewRewarded;
using Strings = std::vector<std::string>;

class RecordingListener final : public plugins::INativeWebViewAdEventListener {
 public:
  void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) override {
    // Empty data still leaves the separating space, which is why a click is expected as "r1 click
    // " with a blank at the end.
    events.push_back(adId + " " + eventId + " " + data);
  }
  Strings events;
};

class WebViewRewardedTest : public web_view_test::WebViewScreen {
 protected:
  WebViewRewardedTest() { rewarded->SetRewardSeconds(1.0); }

  void Show(const std::string& id, const std::string& content) {
    rewarded->ShowRewarded(id, hostPage, web_view_test::DisplayContent(content), listener);
    // Only the last event is examined: events of earlier ads may be in the list, but none for this
    // id may arrive before the frame runs.
    EXPECT_TRUE(listener->events.empty() || listener->events.back().find(id) == std::string::npos)
        << "never inside the call";
    world.Frame();
  }

  const std::shared_ptr<WebViewRewarded>& rewarded = WebViewRewarded::Shared();
  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(WebViewRewardedTest, WatchedToTheEndTheCloseGrantsTheRewardAndAClickIsReportedOnce) {
  Show("r1", picturePath);
  EXPECT_EQ(listener->events, Strings{"r1 shown True"});
  WebViewAdView* view = WebViewAdView::OpenFullScreen();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->rewardLabel(), nullptr);
  EXPECT_EQ(view->rewardLabel()->text, "Reward in 1 s");
  const engine::Vector2 picture = web_view_test::CentreOf(*view->clickArea());
  Tap(picture);
  Tap(picture);
  // The frame in Show and the three after each tap count as well, so a further full second is
  // surely past the limit.
  world.Seconds(1.0);
  EXPECT_EQ(view->rewardLabel()->text, "Reward earned");
  Tap(web_view_test::CentreOf(*view->closeButton()));
  EXPECT_EQ(listener->events, (Strings{"r1 shown True", "r1 click ", "r1 hidden True"}));
  EXPECT_EQ(gameClicks, 0);
}

TEST_F(WebViewRewardedTest, ClosedEarlyTheRewardIsNotGrantedAndAPausedGameStillCounts) {
  // Stops game time, so that only real time can bring the reward nearer. The scale is set through
  // a static call and is put back to 1 at the end.
  engine::Time::SetTimeScale(0.0f);
  Show("r1", picturePath);
  world.Seconds(0.5);
  WebViewAdView::OpenFullScreen()->Close();
  world.Frame();
  EXPECT_EQ(listener->events, (Strings{"r1 shown True", "r1 hidden False"}));

  Show("r2", picturePath);
  world.Seconds(1.1);
  EXPECT_TRUE(WebViewAdView::OpenFullScreen()->rewardEarned()) << "real time counts while the game is paused";
  WebViewAdView::OpenFullScreen()->Close();
  world.Frame();
  EXPECT_EQ(listener->events.back(), "r2 hidden True");
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(WebViewRewardedTest, AutomaticClosingWaitsForTheReward) {
  rewarded->SetAutoCloseFrames(5);
  Show("r1", picturePath);
  // At 60 frames a second the reward takes about 60 frames. Show's frame and these 30 are well
  // past the 5 set for closing, yet only about 0.52 s; the 40 that follow make 71 frames, about
  // 1.18 s, so the ad may close with the reward earned.
  world.Frames(30);
  EXPECT_EQ(listener->events, Strings{"r1 shown True"}) << "half a second: not earned yet";
  world.Frames(40);
  EXPECT_EQ(listener->events, (Strings{"r1 shown True", "r1 hidden True"}));
}

TEST_F(WebViewRewardedTest, AnAdThatCannotBeShownOrOneBehindAnInterstitialReportsShownFalse) {
  Show("r1", folder / "missing.png");
  EXPECT_EQ(listener->events, Strings{"r1 shown False"});

  // Asked for first and without a frame of its own, the interstitial already holds the screen when
  // r2 is requested, so r2 is refused.
  plugins::WebViewInterstitial::Shared()->ShowInterstitial("i1", hostPage, web_view_test::DisplayContent(picturePath));
  Show("r2", picturePath);
  EXPECT_EQ(listener->events, (Strings{"r1 shown False", "r2 shown False"}));
}

TEST_F(WebViewRewardedTest, WithoutAListenerNothingIsShownAndTheFaultIsLogged) {
  rewarded->ShowRewarded("r1", hostPage, web_view_test::DisplayContent(picturePath), nullptr);
  world.Frame();
  EXPECT_EQ(WebViewAdView::OpenFullScreen(), nullptr);
  const auto errors = world.log().Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("came without a listener"), std::string::npos) << errors[0];
}

TEST_F(WebViewRewardedTest, TheListenerIsReleasedOnceTheAdIsGone) {
  Show("r1", picturePath);
  WebViewAdView::OpenFullScreen()->Close();
  world.Frames(2);
  // A copy of the pointer left in the plugin or the view would keep the count above 1.
  EXPECT_EQ(listener.use_count(), 1) << "only the test holds it";
}

}  // namespace
