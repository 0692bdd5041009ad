/*
 * Tests where a click leads and how impressions are sent, with a local server in the role of the
 * tracking host. A target's task yields true when it has dealt with the event and false when it
 * passes it on; the service tests follow a click through to the target that takes it. UrlOpener
 * only records in this fixture, so the opened URLs can be compared and nothing is launched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/url_opener.h"
#include "framework/crosspromo/default_click_target.h"
#include "framework/crosspromo/default_impression_target.h"
#include "framework/crosspromo/redirect_and_open_store_click_target.h"
#include "tests/framework/crosspromo/cross_promo_fixture.h"

namespace {

using namespace crosspromo_test;
using engine::LogType;
using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::DisplayedAdInfo;
using Velmora::CrossPromo::RedirectAndOpenStoreClickTarget;
using testsupport::ScriptedResponse;

class CrossPromoClickTest : public CrossPromoFixture {
 protected:
  // HTTP transfers advance with the frames, so the task is awaited by running them; blocking on it
  // here would stall the transfer.
  bool Await(engine::Task<bool> task) {
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    return task.GetResult();
  }
};

// One answer of the click URL and the address that should be opened for it. An empty location
// means that no Location header is sent.
struct RedirectCase {
  std::string name;
  int status;
  std::string location;
  std::string opened;  // "$click" for the click URL itself
};

class CrossPromoRedirectTest : public CrossPromoClickTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(CrossPromoRedirectTest, OpensWhereTheClickUrlLeads) {
  ScriptedResponse response{.status = GetParam().status};
  if (!GetParam().location.empty()) response.headers = {{"Location", GetParam().location}};
  server.Route("GET", "/click", response);
  const std::string clickUrl = server.url("/click");
  RedirectAndOpenStoreClickTarget target;
  target.Initialize();
  DisplayedAdInfo info;
  info.clickTrackingUrl = clickUrl;
  EXPECT_TRUE(Await(target.ExecuteClick(AdUnit::Banner, info)));
  // The server's address is known only at run time, so the rows use a marker that is replaced
  // here.
  const std::string expected = GetParam().opened == "$click" ? clickUrl : GetParam().opened;
  // Comparing the whole list also shows that only one URL was opened.
  EXPECT_EQ(engine::UrlOpener::OpenedUrls(), std::vector<std::string>{expected});
  ASSERT_EQ(RequestsTo("/click").size(), 1u);
}

// For a store page the query moves to the market scheme as it is, so both id and referrer survive.
// Other hosts keep their address, and an answer without a redirect falls back to the click URL.
INSTANTIATE_TEST_SUITE_P(
    Answers, CrossPromoRedirectTest,
    ::testing::Values(
        RedirectCase{"StoreWebPageBecomesTheStoreApp", 302,
                     "https://play.google.com/store/apps/details?id=com.tarnwell.other&referrer=cp",
                     "market://details?id=com.tarnwell.other&referrer=cp"},
        RedirectCase{"OtherHostOpensUnchanged", 302, "https://games.example.org/landing?id=7",
                     "https://games.example.org/landing?id=7"},
        RedirectCase{"AnyOtherStatusOpensTheClickUrl", 200, "", "$click"},
        RedirectCase{"NotFoundStillOpensTheClickUrl", 404, "", "$click"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CrossPromoClickTest, ARedirectToAnUnsafeAddressPassesTheClickOn) {
  server.Route("GET", "/click", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
  RedirectAndOpenStoreClickTarget target;
  DisplayedAdInfo info;
  info.clickTrackingUrl = server.url("/click");
  // A redirect to the file scheme is not opened, and false leaves the click to another target.
  EXPECT_FALSE(Await(target.ExecuteClick(AdUnit::Interstitial, info)));
  EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());
}

TEST_F(CrossPromoClickTest, AServerThatIsDownLeavesTheClickToTheDefaultTargetThroughTheService) {
  // The configuration is written before the service starts, so it is in place when Initialize
  // runs.
  CrossPromoNode();
  StartService();
  DisplayedAdInfo info;
  // Nothing is expected to listen on this local port, so the request fails without reaching the
  // test server.
  info.clickTrackingUrl = "http://127.0.0.1:1/click";
  engine::Task<void> click = service->ExecuteClickAsync(AdUnit::Rewarded, info);
  ASSERT_TRUE(FramesUntil([&] { return click.IsCompleted(); }));
  // The failed request must not surface as an exception, since another target still opens the URL.
  EXPECT_NO_THROW(click.GetResult());
  EXPECT_EQ(engine::UrlOpener::OpenedUrls(), std::vector<std::string>{"http://127.0.0.1:1/click"});
}

TEST_F(CrossPromoClickTest, AClickWithoutAUrlFindsNoTarget) {
  CrossPromoNode();
  StartService();
  engine::Task<void> click = service->ExecuteClickAsync(AdUnit::Banner, DisplayedAdInfo{});
  ASSERT_TRUE(FramesUntil([&] { return click.IsCompleted(); }));
  // The task still completes; a click that no target takes ends in this warning.
  EXPECT_EQ(Count(LogType::Warning, "[cp] Could not find suitable target for invoking click!"), 1);
  EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());
}

TEST_F(CrossPromoClickTest, TheDefaultImpressionTargetStopsAtTheFirstSuccess) {
  server.Route("GET", "/seen", {.status = 204});
  Velmora::CrossPromo::DefaultImpressionTarget target;
  DisplayedAdInfo info;
  EXPECT_FALSE(Await(target.ExecuteImpression(AdUnit::Banner, info))) << "no URL: not this target's";
  info.impressionTrackingUrl = server.url("/seen");
  EXPECT_TRUE(Await(target.ExecuteImpression(AdUnit::Banner, info)));
  // Up to three attempts are possible, as the next test shows, so a single request means that the
  // success ended them.
  EXPECT_EQ(RequestsTo("/seen").size(), 1u);
}

TEST_F(CrossPromoClickTest, AnImpressionUrlOfAnotherSchemeIsNeverFetched) {
  Velmora::CrossPromo::DefaultImpressionTarget target;
  DisplayedAdInfo info;
  info.impressionTrackingUrl = "file:///etc/passwd";
  EXPECT_FALSE(Await(target.ExecuteImpression(AdUnit::Interstitial, info)));
  // The number in the message shows that the attempts were used up before the target gave up.
  EXPECT_EQ(Count(LogType::Warning, "[cp] Can't execute impression request on attempt 3 of 3."), 1);
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
