/*
 * Checks how web view ads hand their calls to the native plugins and how native events find their
 * way back to the ad. Ready gives a controller one entry and waits until the service has an ad for
 * it; showing that ad leaves a record in RecordingWebViews. Banner and interstitial events come
 * back as messages to a named receiver, rewarded events through the listener that was passed along
 * with the show call. Both carry the ad's identifier, by which the controller looks the ad up.
 * From there a first shown event leads to one impression request, and a click to an opened
 * address.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/native/native_plugins.h"
#include "engine/platform/native/native_receivers.h"
#include "engine/platform/url_opener.h"
#include "framework/crosspromo/ad_errors.h"
#include "framework/crosspromo/banner.h"
#include "framework/crosspromo/banner_controller.h"
#include "framework/crosspromo/interstitial.h"
#include "framework/crosspromo/interstitial_controller.h"
#include "framework/crosspromo/rewarded.h"
#include "framework/crosspromo/rewarded_controller.h"
#include "framework/crosspromo/web_view_ad_event_listener.h"
#include "plugins/api/native_web_view_banner.h"
#include "plugins/api/native_web_view_interstitial.h"
#include "plugins/api/native_web_view_rewarded.h"
#include "tests/framework/crosspromo/cross_promo_fixture.h"

namespace {

using namespace crosspromo_test;
using engine::LogType;
using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::Banner;
using Velmora::CrossPromo::Interstitial;
using Velmora::CrossPromo::InvalidOperationError;
using Velmora::CrossPromo::Rewarded;
using Velmora::CrossPromo::WaterfallEntry;

// One recorded plugin call. Calls without arguments leave the last three fields empty.
struct ShowCall {
  std::string method;
  std::string id;
  std::string host;
  std::string content;
};

// A single object answers for all three plugin interfaces, so calls of different ad units land in
// one list in the order they were made.
class RecordingWebViews final : public plugins::INativeWebViewBanner,
                                public plugins::INativeWebViewInterstitial,
                                public plugins::INativeWebViewRewarded {
 public:
  void ShowBanner(const std::string& id, const std::string& host, const std::string& content) override {
    calls.push_back({"ShowBanner", id, host, content});
  }
  void HideBanner() override { calls.push_back({"HideBanner", "", "", ""}); }
  void UnloadBanner() override { calls.push_back({"UnloadBanner", "", "", ""}); }
  void ShowInterstitial(const std::string& id, const std::string& host, const std::string& content) override {
    calls.push_back({"ShowInterstitial", id, host, content});
  }
  // Besides the record, it keeps the listener, which is the only way for a test to send events to
  // a rewarded ad.
  void ShowRewarded(const std::string& id, const std::string& host, const std::string& content,
                    std::shared_ptr<plugins::INativeWebViewAdEventListener> given) override {
    calls.push_back({"ShowRewarded", id, host, content});
    listener = std::move(given);
  }

  std::vector<ShowCall> calls;
  // Null until a rewarded ad is shown, then the one given last. The shared pointer keeps it usable
  // after the service has stopped.
  std::shared_ptr<plugins::INativeWebViewAdEventListener> listener;
};

class CrossPromoWebViewAdsTest : public CrossPromoFixture {
 protected:
  // The plugins are registered before StartService, so they are found from the moment the service
  // runs. The click address answers with a redirect, because the opened address is derived from
  // where it leads.
  CrossPromoWebViewAdsTest() {
    engine::NativePlugins::Register<plugins::INativeWebViewBanner>(views);
    engine::NativePlugins::Register<plugins::INativeWebViewInterstitial>(views);
    engine::NativePlugins::Register<plugins::INativeWebViewRewarded>(views);
    CrossPromoNode();
    StartService();
    entry = Entry("com.a");
    Serve(entry);
    server.Route("GET", "/track/impression/com.a", {.status = 200});
    server.Route("GET", "/track/click/com.a",
                 {.status = 302, .headers = {{"Location", "https://play.google.com/store/apps/details?id=com.a"}}});
  }

  // Puts the entry in the unit's queue and returns the ad once the service offers it. TAd has to
  // be the class that belongs to unit: the wait goes by unit, the returned ad by type. If the wait
  // runs out the test goes on with what GetAd gives, which can be null.
  template <class TAd>
  std::shared_ptr<TAd> Ready(AdUnit unit) {
    Controller(unit).SetWaterfallsData({entry});
    EXPECT_TRUE(FramesUntil([&] { return service->GetAd(unit) != nullptr; }));
    return service->GetAd<TAd>();
  }

  // Plays the native side: object and method have to match a registered receiver. One frame
  // follows the message, so callers can check its effect right after Send.
  void Send(const std::string& object, const std::string& method, const std::string& id) {
    engine::NativeReceivers::SendMessage(object, method, id);
    world.Frame();
  }

  // Counts the requests the server has seen, so an impression that is still on its way isn't
  // included.
  std::size_t Impressions() const { return RequestsTo("/track/impression/com.a").size(); }

  // Held by the tests as well as by the plugin registry, so that calls can be read after the ad is
  // shown.
  std::shared_ptr<RecordingWebViews> views = std::make_shared<RecordingWebViews>();
  WaterfallEntry entry;
};

// Shown is raised for each event, twice here, while the impression belongs to the ad and is sent
// for the first one only.
TEST_F(CrossPromoWebViewAdsTest, ABannerShowsItsFilesAndCountsOneImpressionHoweverOftenItIsShown) {
  auto banner = Ready<Banner>(AdUnit::Banner);
  ASSERT_NE(banner, nullptr);
  int shown = 0;
  banner->Shown.Add([&] { ++shown; });
  banner->Show();
  ASSERT_EQ(views->calls.size(), 1u);
  EXPECT_EQ(views->calls[0].method, "ShowBanner");
  EXPECT_EQ(views->calls[0].id, banner->identifier());
  EXPECT_EQ(views->calls[0].host, banner->localHostAssetUrl());
  // The content is a JSON object that maps a placeholder of the host page to the local file. It is
  // parsed before the comparison, so spacing doesn't matter.
  EXPECT_EQ(nlohmann::json::parse(views->calls[0].content),
            (nlohmann::json{{"$asset_path_0$", banner->localContentAssetUrl()}}));
  EXPECT_EQ(Count(LogType::Log, "[CP] Show banner with id " + banner->identifier() + ".\nHost asset " +
                                    banner->localHostAssetUrl() + "\nContents:" + views->calls[0].content),
            1);

  Send("core_CrossPromo_banners", "OnBannerShown", banner->identifier());
  Send("core_CrossPromo_banners", "OnBannerShown", banner->identifier());
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Count(LogType::Log, "[CP] Managed - OnBannerShown `" + banner->identifier() + "`"), 2);
  ASSERT_TRUE(FramesUntil([&] { return Impressions() == 1; }));
  // The wait above ends at the first request. These extra frames would let a second one arrive.
  RunSeconds(0.2);
  EXPECT_EQ(Impressions(), 1u);
}

// Show isn't called at all: the event alone, matched by identifier, has to raise ShowFailed, and
// it must not be counted as a display.
TEST_F(CrossPromoWebViewAdsTest, ABannerThatFailedToShowReportsNoImpression) {
  auto banner = Ready<Banner>(AdUnit::Banner);
  int failed = 0;
  banner->ShowFailed.Add([&] { ++failed; });
  Send("core_CrossPromo_banners", "OnBannerFailedToShow", banner->identifier());
  EXPECT_EQ(failed, 1);
  RunSeconds(0.2);
  EXPECT_EQ(Impressions(), 0u);
}

// Overridden and unloaded are two stages. The first disposes the banner but leaves it with the
// controller, so that its unload event can still be matched; the second removes it.
TEST_F(CrossPromoWebViewAdsTest, AnOverriddenBannerIsDisposedAndAnUnloadedOneForgotten) {
  auto banner = Ready<Banner>(AdUnit::Banner);
  auto* controller = Velmora::CrossPromo::BannerController::Instance();
  ASSERT_NE(controller, nullptr);
  Send("core_CrossPromo_banners", "OnBannerOverriden", banner->identifier());
  EXPECT_EQ(Count(LogType::Warning, "[CP] You've shown another banner w/o properly destroying previous banner."), 1);
  // The text of the error is checked too, hence the try block. ADD_FAILURE reports the case in
  // which Show returns normally, as no catch would run then.
  try {
    banner->Show();
    ADD_FAILURE() << "a disposed banner shows";
  } catch (const InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "This ad is disposed and should no longer be used. Request new ad through the service.");
  }
  // Still known here although disposed; the unload event below needs to find it.
  EXPECT_NE(controller->FindBanner(banner->identifier()), nullptr);
  Send("core_CrossPromo_banners", "OnBannerUnloaded", banner->identifier());
  EXPECT_EQ(controller->FindBanner(banner->identifier()), nullptr);
  Send("core_CrossPromo_banners", "OnBannerShown", banner->identifier());
  EXPECT_EQ(world.log().Messages(LogType::Error).size(), 0u) << "events of forgotten banners are ignored";
}

// Both calls go to the plugin in the order they were made. No native event is sent, so Hidden
// comes from the ad's own calls, and it must not be raised a second time by Destroy.
TEST_F(CrossPromoWebViewAdsTest, HidingAndDestroyingABannerTellTheWebView) {
  auto banner = Ready<Banner>(AdUnit::Banner);
  int hidden = 0;
  banner->Hidden.Add([&] { ++hidden; });
  banner->Hide();
  banner->Destroy();
  ASSERT_EQ(views->calls.size(), 2u);
  EXPECT_EQ(views->calls[0].method, "HideBanner");
  EXPECT_EQ(views->calls[1].method, "UnloadBanner");
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(Count(LogType::Log, "[CP] Hide banner"), 1);
  EXPECT_TRUE(banner->isDestroyed());
}

TEST_F(CrossPromoWebViewAdsTest, AClickIsDispatchedBeforeClickedIsRaised) {
  auto banner = Ready<Banner>(AdUnit::Banner);
  int clicked = 0;
  // The check sits inside the handler because the order is the point: by the time Clicked is
  // raised, the address must already be open. The server redirects to the store's web page, and
  // what is opened is the market address with the same app id.
  banner->Clicked.Add([&] {
    ++clicked;
    EXPECT_EQ(engine::UrlOpener::OpenedUrls(), std::vector<std::string>{"market://details?id=com.a"});
  });
  Send("core_CrossPromo_banners", "OnBannerClicked", banner->identifier());
  // The click address has to be requested and answered first, so Clicked comes some frames after
  // the event.
  ASSERT_TRUE(FramesUntil([&] { return clicked == 1; }));
}

struct UnknownEventCase {
  std::string name;
  AdUnit unit;
  std::string message;  // $id stands for the ad's id
};

class CrossPromoUnknownEventTest : public CrossPromoWebViewAdsTest, public ::testing::WithParamInterface<UnknownEventCase> {};

// HandleAdEvent is called directly, with an id that belongs to no ad. The unknown event name is
// enough for the error, which has to repeat name, id and data.
TEST_P(CrossPromoUnknownEventTest, IsLoggedWithTheAdAndItsData) {
  const std::string id = "ad-1";
  switch (GetParam().unit) {
    case AdUnit::Banner: Velmora::CrossPromo::BannerController::Instance()->HandleAdEvent(id, "wiggle", "7"); break;
    case AdUnit::Interstitial: Velmora::CrossPromo::InterstitialController::Instance()->HandleAdEvent(id, "wiggle", "7"); break;
    default: Velmora::CrossPromo::RewardedController::Instance()->HandleAdEvent(id, "wiggle", "7"); break;
  }
  EXPECT_EQ(Count(LogType::Error, GetParam().message), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Units, CrossPromoUnknownEventTest,
    ::testing::Values(
        UnknownEventCase{"Banner", AdUnit::Banner, "[CP] Unrecognized ad event wiggle for banner with id ad-1 and data: 7"},
        UnknownEventCase{"Interstitial", AdUnit::Interstitial,
                         "[CP] Unrecognized ad event wiggle for interstitial with id ad-1 and data: 7"},
        UnknownEventCase{"Rewarded", AdUnit::Rewarded, "[CP] Unrecognized ad event wiggle for rewarded with id ad-1 and data: 7"}),
    [](const auto& info) { return info.param.name; });

// The hidden event ends an interstitial: it is destroyed and can't be shown again. Later events
// for its id each log their own warning and change nothing, so hidden stays at 1. The warning for
// a late shown event calls it 'executed'.
TEST_F(CrossPromoWebViewAdsTest, AnInterstitialHidesOnceAndLaterEventsFindItGone) {
  auto ad = Ready<Interstitial>(AdUnit::Interstitial);
  ad->Show();
  ASSERT_EQ(views->calls.size(), 1u);
  EXPECT_EQ(views->calls[0].method, "ShowInterstitial");
  int hidden = 0;
  ad->Hidden.Add([&] { ++hidden; });
  Send("core_CrossPromo_Interstitials", "OnAdShown", ad->identifier());
  Send("core_CrossPromo_Interstitials", "OnAdHidden", ad->identifier());
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(ad->isDestroyed());
  EXPECT_THROW(ad->Show(), InvalidOperationError);
  Send("core_CrossPromo_Interstitials", "OnAdHidden", ad->identifier());
  Send("core_CrossPromo_Interstitials", "OnAdShown", ad->identifier());
  Send("core_CrossPromo_Interstitials", "OnAdClicked", ad->identifier());
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(Count(LogType::Warning, "Received a 'hidden' event for interstitial which is no longer available."), 1);
  EXPECT_EQ(Count(LogType::Warning, "Received an 'executed' event for interstitial which is no longer available."), 1);
  EXPECT_EQ(Count(LogType::Warning, "Received a 'clicked' event for interstitial which is no longer available."), 1);
  // The impression comes from the shown event before hiding; destroying the ad must not cancel it,
  // and the late one must not add another.
  ASSERT_TRUE(FramesUntil([&] { return Impressions() == 1; }));
}

// data is the text sent along with the hidden event, granted what the ad has to make of it.
struct HiddenDataCase {
  std::string name;
  std::string data;
  bool granted;
};

class CrossPromoRewardedHiddenTest : public CrossPromoWebViewAdsTest, public ::testing::WithParamInterface<HiddenDataCase> {};

// The result has to come before Hidden, so that a handler of Hidden can rely on GrantReward. One
// vector collects both callbacks, which makes their order part of the comparison.
TEST_P(CrossPromoRewardedHiddenTest, RaisesTheResultThenHidden) {
  auto ad = Ready<Rewarded>(AdUnit::Rewarded);
  ad->Show();
  ASSERT_NE(views->listener, nullptr);
  std::vector<std::string> raised;
  ad->HiddenWithResult.Add([&](bool granted) { raised.push_back(granted ? "result:true" : "result:false"); });
  ad->Hidden.Add([&] { raised.push_back("hidden"); });
  // Handled within the call: no frame runs before the results are checked.
  views->listener->OnAdEventReceived(ad->identifier(), "hidden", GetParam().data);
  EXPECT_EQ(raised, (std::vector<std::string>{GetParam().granted ? "result:true" : "result:false", "hidden"}));
  EXPECT_EQ(ad->GrantReward(), GetParam().granted);
  EXPECT_EQ(Count(LogType::Log, "ENTER callback OnAndroidAdEventReceived: " + ad->identifier() + " hidden " + GetParam().data), 1);
  // The controller has let go of the ad, yet the pointer held by the test keeps the object alive
  // for the checks above.
  EXPECT_EQ(Velmora::CrossPromo::RewardedController::Instance()->FindAd(ad->identifier()), nullptr);
}

// Only "true" grants the reward, with a capital first letter or without. Text that is no boolean,
// such as "yes" or nothing at all, counts as not granted and raises no error.
INSTANTIATE_TEST_SUITE_P(Data, CrossPromoRewardedHiddenTest,
                         ::testing::Values(HiddenDataCase{"TitleCaseTrue", "True", true},
                                           HiddenDataCase{"LowerCaseTrue", "true", true},
                                           HiddenDataCase{"False", "False", false},
                                           HiddenDataCase{"NotABool", "yes", false},
                                           HiddenDataCase{"Empty", "", false}),
                         [](const auto& info) { return info.param.name; });

// The same rule as for banners, but with events that come through the listener. Beyond the single
// request, the ad itself has to remember that it was tracked.
TEST_F(CrossPromoWebViewAdsTest, ARewardedShownTwiceReportsOneImpression) {
  auto ad = Ready<Rewarded>(AdUnit::Rewarded);
  ad->Show();
  views->listener->OnAdEventReceived(ad->identifier(), "shown", "True");
  views->listener->OnAdEventReceived(ad->identifier(), "shown", "True");
  ASSERT_TRUE(FramesUntil([&] { return Impressions() == 1; }));
  RunSeconds(0.2);
  EXPECT_EQ(Impressions(), 1u);
  EXPECT_TRUE(ad->impressionTracked());
}

// The listener outlives the service. After Deinitialize the controllers have no instance any more,
// so an event that arrives late must end in one logged error and not reach the ad.
TEST_F(CrossPromoWebViewAdsTest, EventsAfterTheServiceStoppedAreRefusedWithTheirLog) {
  auto ad = Ready<Rewarded>(AdUnit::Rewarded);
  ad->Show();
  service->Deinitialize();
  EXPECT_EQ(Velmora::CrossPromo::BannerController::Instance(), nullptr);
  views->listener->OnAdEventReceived(ad->identifier(), "shown", "True");
  EXPECT_EQ(Count(LogType::Error, "[CP] Rewarded event received, but the controller is not set!"), 1);
}

}  // namespace
