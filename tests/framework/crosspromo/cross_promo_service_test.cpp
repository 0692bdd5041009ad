/*
 * Drives the cross-promotion service from its configuration to a served ad, with a scripted source
 * delivering the waterfalls and a test server answering the requests. A test sets the
 * configuration with CrossPromoNode, then calls StartService, and usually hands entries to a
 * unit's controller through SetWaterfallsData. Transfers and tracking requests progress while
 * FramesUntil or RunSeconds steps frames, so results are checked after such a wait. Server routes
 * go in before the entries that need them, because a delivery sets off the prefetch. Recorded
 * requests and log counts then prove how often something happened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/crosspromo/ad_unit_controller_base.h"
#include "framework/crosspromo/banner.h"
#include "framework/crosspromo/embedded_square.h"
#include "framework/crosspromo/interstitial.h"
#include "framework/crosspromo/rewarded.h"
#include "tests/framework/crosspromo/cross_promo_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace crosspromo_test;
using engine::LogType;
using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::AdUnitControllerBase;
using Velmora::CrossPromo::Banner;
using Velmora::CrossPromo::EmbeddedSquare;
using Velmora::CrossPromo::Interstitial;
using Velmora::CrossPromo::Rewarded;
using Velmora::CrossPromo::WaterfallEntry;

// One source setting that must keep the service from starting. `source` goes into the
// configuration, `error` is the text expected at error level, and `name` becomes the suffix of the
// generated test.
struct BadSourceCase {
  std::string name;
  std::string source;
  std::string error;
};

// WithParamInterface adds GetParam to the ordinary fixture, so the parameterised test keeps the
// same server, world and helpers as the TEST_F cases.
class CrossPromoBadSourceTest : public CrossPromoFixture, public ::testing::WithParamInterface<BadSourceCase> {};

TEST_P(CrossPromoBadSourceTest, LeavesTheServiceUninitialisedWithItsErrorAndServesNoAd) {
  CrossPromoNode(GetParam().source);
  StartService();
  EXPECT_FALSE(service->IsInitialized());
  // An exact count, so an error reported twice fails as surely as one that is missing.
  EXPECT_EQ(Count(LogType::Error, GetParam().error), 1);
  // After a failed start the queries still have to answer, with null, false or an empty list,
  // instead of throwing. Game code can therefore ask for ads without checking IsInitialized first.
  EXPECT_EQ(service->GetAd(AdUnit::Banner), nullptr);
  EXPECT_FALSE(service->IsAdAvailable(AdUnit::Interstitial));
  EXPECT_TRUE(service->impressionTargets().empty());
}

// The lambda turns each case's `name` into the test name. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, so a new case must not use spaces or
// repeat a name.
INSTANTIATE_TEST_SUITE_P(
    Sources, CrossPromoBadSourceTest,
    ::testing::Values(BadSourceCase{"Empty", "", "Could not initialize Cross Promo service. The waterfall source is not set!"},
                      BadSourceCase{"Unknown", "NoSuchSource",
                                    "Could not initialize Cross Promo service. The waterfall source instance type is not "
                                    "assignable to IWaterfallsSource!"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CrossPromoFixture, InitialisationCreatesTheTargetsHighestPriorityFirstAndHandsTheSourceEveryController) {
  CrossPromoNode();
  StartService();
  ASSERT_TRUE(service->IsInitialized());
  // The priorities are collected in the order the service holds its targets, so comparing whole
  // vectors checks the sorting as well as which targets exist.
  std::vector<int> impression;
  for (const auto& target : service->impressionTargets()) impression.push_back(target->Priority());
  std::vector<int> click;
  for (const auto& target : service->clickTargets()) click.push_back(target->Priority());
  // Highest first means descending numbers, negatives included: 0 comes before -10, and 80 before
  // -1000. A new target changes these lists.
  EXPECT_EQ(impression, (std::vector<int>{0, -10}));
  EXPECT_EQ(click, (std::vector<int>{80, -1000}));
  // The source keeps the lookup it was given in a static member. The assertion ends the test here
  // if none arrived, before the loop calls it.
  ASSERT_TRUE(ScriptedWaterfallSource::lastLookup);
  // The lookup has to yield the very controller the service itself returns for each unit. A source
  // filling a different instance would leave the service without ads.
  for (AdUnit unit : {AdUnit::EmbeddedSquare, AdUnit::Banner, AdUnit::Interstitial, AdUnit::Rewarded}) {
    EXPECT_EQ(ScriptedWaterfallSource::lastLookup(unit), service->GetAdUnitController(unit));
  }
  // Shutting down must reach the source exactly once and also drop the targets, which leaves the
  // service looking as it did before its start.
  service->Deinitialize();
  EXPECT_FALSE(service->IsInitialized());
  EXPECT_EQ(ScriptedWaterfallSource::deinitializations, 1);
  EXPECT_TRUE(service->impressionTargets().empty());
}

TEST_F(CrossPromoFixture, AUnitOutsideTheEnumerationIsAnArgumentError) {
  CrossPromoNode();
  StartService();
  // 7 and -1 lie on either side of the valid units, so both the upper and the lower bound are
  // checked, each through a different getter.
  EXPECT_THROW(service->GetAdUnitController(static_cast<AdUnit>(7)), std::out_of_range);
  EXPECT_THROW(service->GetAdUnitConfiguration(static_cast<AdUnit>(-1)), std::out_of_range);
  // The typed GetAd derives the unit from the ad class. The bare interface belongs to no unit,
  // which is a wrong argument and not merely an absent ad, hence an exception instead of null.
  EXPECT_THROW(service->GetAd<Velmora::CrossPromo::IAd>(), std::invalid_argument);
}

TEST_F(CrossPromoFixture, WaterfallsFillOneQueuePerPlacementInDeliveredOrder) {
  CrossPromoNode();
  StartService();
  // The placements are interleaved on purpose: com.a and com.c go to "menu" with com.b for "end"
  // between them. Grouping must keep the delivered order, giving a, c in one queue and b alone in
  // the other.
  Controller(AdUnit::Interstitial)
      .SetWaterfallsData({Entry("com.a", true, "menu"), Entry("com.b", true, "end"), Entry("com.c", true, "menu")});
  // FindQueue is reached through the base class, so the controller is cast down. The cast is
  // unchecked and relies on the unit's controller deriving from AdUnitControllerBase.
  auto& controller = static_cast<AdUnitControllerBase&>(Controller(AdUnit::Interstitial));
  ASSERT_NE(controller.FindQueue("menu"), nullptr);
  ASSERT_NE(controller.FindQueue("end"), nullptr);
  std::vector<std::string> menu;
  for (const auto& ad : controller.FindQueue("menu")->queue) menu.push_back(ad->internalIdentifier);
  EXPECT_EQ(menu, (std::vector<std::string>{"com.a", "com.c"}));
  EXPECT_EQ(controller.FindQueue("end")->queue.at(0)->internalIdentifier, "com.b");
  // The controller counts as available as soon as it has its waterfall. No file has been served in
  // this test, so this says nothing about an ad being ready.
  EXPECT_TRUE(controller.IsAvailable());
  EXPECT_EQ(Count(LogType::Log, "[CP] Received waterfalls for Interstitial. Entries: 3"), 1);
  EXPECT_EQ(Count(LogType::Log, "[CP] Finished setting waterfalls data for Interstitial"), 1);
  // Delivery is per unit: filling the interstitials leaves the banner controller without data.
  EXPECT_FALSE(Controller(AdUnit::Banner).IsAvailable());
}

TEST_F(CrossPromoFixture, AnEmptyWaterfallLeavesTheUnitWithoutAds) {
  CrossPromoNode();
  StartService();
  Controller(AdUnit::Rewarded).SetWaterfallsData({});
  // The two meanings of available part here. The controller has received its data, though it was
  // empty, while the service reports false because there is no ad to hand out.
  EXPECT_TRUE(Controller(AdUnit::Rewarded).IsAvailable());
  EXPECT_FALSE(service->IsAdAvailable(AdUnit::Rewarded));
  EXPECT_EQ(service->GetAd(AdUnit::Rewarded), nullptr);
}

TEST_F(CrossPromoFixture, AnEntryWithoutAVideoUrlIsRefusedBeforeAnyQueueIsReplaced) {
  CrossPromoNode();
  StartService();
  Controller(AdUnit::Banner).SetWaterfallsData({Entry("com.a")});
  WaterfallEntry broken = Entry("com.b");
  broken.contentAssetsUrl.clear();
  // The valid com.c stands before the broken entry. If entries were queued while they were being
  // checked, com.c would already have displaced com.a when the exception came, so the whole list
  // has to be checked first.
  EXPECT_THROW(Controller(AdUnit::Banner).SetWaterfallsData({Entry("com.c"), broken}), std::invalid_argument);
  auto& controller = static_cast<AdUnitControllerBase&>(Controller(AdUnit::Banner));
  ASSERT_NE(controller.FindQueue("default"), nullptr);
  // The earlier delivery survives the refused one untouched, so a bad waterfall does not cost the
  // unit the ads it already had.
  EXPECT_EQ(controller.FindQueue("default")->queue.at(0)->internalIdentifier, "com.a");
}

TEST_F(CrossPromoFixture, AnAdIsHandedOutOnlyOnceBothItsFilesAreCached) {
  CrossPromoNode();
  StartService();
  const WaterfallEntry entry = Entry("com.a");
  Serve(entry);
  Controller(AdUnit::Interstitial).SetWaterfallsData({entry});
  // No frame has been stepped since the delivery, so neither file can be in place yet and the
  // answer has to be null.
  EXPECT_EQ(service->GetAd(AdUnit::Interstitial), nullptr);
  // The predicate already obtains an ad and drops it. Asking again below still succeeds, because
  // GetAd alone does not use an ad up.
  ASSERT_TRUE(FramesUntil([&] { return service->IsAdAvailable(AdUnit::Interstitial) && service->GetAd<Interstitial>() != nullptr; }));
  auto ad = service->GetAd<Interstitial>();
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(std::filesystem::exists(ad->localHostAssetUrl())) << ad->localHostAssetUrl();
  // Comparing the content, not just the existence of the file, shows that the right transfer ended
  // up under this path.
  EXPECT_EQ(testsupport::ReadFile(ad->localContentAssetUrl()), "video of com.a");
  EXPECT_TRUE(ad->localContentAssetUrl().starts_with(world.dataDirectory().string())) << ad->localContentAssetUrl();
  EXPECT_EQ(ad->currentlyDisplayedAdInfo().promotedAppId, "com.a");
  EXPECT_EQ(ad->currentlyDisplayedAdInfo().placementIdentifier, "default");
  EXPECT_EQ(ad->currentlyDisplayedAdInfo().clickTrackingUrl, entry.clickUrl);
  EXPECT_EQ(ad->identifier().size(), 36u);
  // Readiness does not leak between units: the same service has an interstitial but was given no
  // banner data.
  EXPECT_EQ(service->GetAd<Banner>(), nullptr);
}

TEST_F(CrossPromoFixture, AFileThatAnotherUnitsAdAlreadyWaitsForIsFetchedOnceForBoth) {
  // One download at a time keeps the shared host page pending while the second unit prefetches.
  CrossPromoNode(ScriptedWaterfallSource::kName, {{"maximumConcurrentDownloads", 1}});
  StartService();
  WaterfallEntry entry = Entry("com.a");
  // Replaces the entry's own host page by a shared one before the files are registered. Both units
  // then wait for the same two urls, the page and the video.
  entry.hostAssetUrl = server.url("/pages/fullscreen.html");
  Serve(entry);
  server.Route("GET", "/pages/fullscreen.html", {.body = "<html></html>", .contentType = "text/html"});
  Controller(AdUnit::Interstitial).SetWaterfallsData({entry});
  // Delivered without a frame in between, so the interstitial's files are still pending when the
  // rewarded unit asks for them.
  Controller(AdUnit::Rewarded).SetWaterfallsData({entry});
  // Only the interstitial is waited for. The rewarded ad is then expected at once, which holds
  // only if a finished transfer completes the ads of both units.
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::Interstitial) != nullptr; }));
  auto rewarded = service->GetAd<Rewarded>();
  ASSERT_NE(rewarded, nullptr);
  EXPECT_TRUE(std::filesystem::exists(rewarded->localHostAssetUrl())) << rewarded->localHostAssetUrl();
  EXPECT_EQ(testsupport::ReadFile(rewarded->localContentAssetUrl()), "video of com.a");
  // Two units fetching on their own would make two requests per file. One each shows that the
  // second unit joined the transfer already under way.
  EXPECT_EQ(RequestsTo("/pages/fullscreen.html").size(), 1u);
  EXPECT_EQ(RequestsTo("/files/com.a/video.mp4").size(), 1u);
}

TEST_F(CrossPromoFixture, AfterARestartTheFilesCachedByTheLastRunMakeTheAdReadyWithoutATransfer) {
  CrossPromoNode();
  StartService();
  const WaterfallEntry entry = Entry("com.a");
  Serve(entry);
  Controller(AdUnit::Interstitial).SetWaterfallsData({entry});
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::Interstitial) != nullptr; }));
  // Shutting down and starting again within the test plays the part of a new run: the service is
  // rebuilt while the files stay on disk. The waterfall has to be delivered again below.
  service->Deinitialize();
  StartService();
  Controller(AdUnit::Interstitial).SetWaterfallsData({entry});
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::Interstitial) != nullptr; }, 600));
  // The server's record spans both runs, so a single request means the second run took the video
  // from disk.
  EXPECT_EQ(RequestsTo("/files/com.a/video.mp4").size(), 1u);
  EXPECT_EQ(Count(LogType::Warning, "[CP] Could not find matching request for url "), 0);
}

TEST_F(CrossPromoFixture, ABannerWaitsForItsHostPageEvenWhenItsImageIsCached) {
  CrossPromoNode();
  StartService();
  const WaterfallEntry entry = Entry("com.a");
  server.Route("GET", "/files/com.a/video.mp4", {.body = "image"});
  // The delay makes the page arrive well after the image, which opens the gap this test is about:
  // content cached, host page not.
  server.Route("GET", "/files/com.a/host.html", {.body = "<html></html>", .delayMs = 400});
  Controller(AdUnit::Banner).SetWaterfallsData({entry});
  auto& controller = static_cast<AdUnitControllerBase&>(Controller(AdUnit::Banner));
  // A reference into the controller's queue, so its paths can be watched as they fill in. It stays
  // usable only while this queue is not replaced by another delivery.
  const auto& ad = controller.FindQueue("default")->queue.at(0);
  ASSERT_TRUE(FramesUntil([&] { return !ad->localContentAssetUrl.empty(); }));
  // Frames and server time are not in lockstep, so the page may already be here. The null check
  // runs only while the page is still missing, which keeps the test from depending on timing.
  if (ad->localHostAssetUrl.empty()) {
    EXPECT_EQ(service->GetAd(AdUnit::Banner), nullptr);
  }
  ASSERT_TRUE(FramesUntil([&] { return !ad->localHostAssetUrl.empty(); }));
  EXPECT_NE(service->GetAd(AdUnit::Banner), nullptr);
}

TEST_F(CrossPromoFixture, AnAdWithoutAHostPageServesTheEmbeddedSquareButNeverABanner) {
  CrossPromoNode();
  StartService();
  const WaterfallEntry entry = Entry("com.a", false);
  Serve(entry);
  Controller(AdUnit::EmbeddedSquare).SetWaterfallsData({entry});
  // Both units get the identical entry without a host page, so the different outcome comes from
  // what each unit requires and not from the data.
  Controller(AdUnit::Banner).SetWaterfallsData({entry});
  ASSERT_TRUE(FramesUntil([&] { return service->IsAdAvailable(AdUnit::EmbeddedSquare); }));
  auto square = service->GetAd<EmbeddedSquare>();
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(testsupport::ReadFile(square->assetUrl()), "video of com.a");
  // The video is cached by now. The extra time rules out that the banner is null merely because it
  // was asked too early.
  RunSeconds(0.2);
  EXPECT_EQ(service->GetAd(AdUnit::Banner), nullptr);
}

TEST_F(CrossPromoFixture, AnInstalledAppsAdIsNeverPrefetchedNorReturned) {
  // The package has to be present before the service starts and the waterfall arrives, since the
  // prefetch already depends on it.
  InstallPackages({"com.installed"});
  CrossPromoNode();
  StartService();
  const WaterfallEntry installed = Entry("com.installed");
  const WaterfallEntry other = Entry("com.other");
  Serve(installed);
  Serve(other);
  // The installed app stands first in the queue, so com.other can come back only if the selection
  // steps over it.
  Controller(AdUnit::Rewarded).SetWaterfallsData({installed, other});
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::Rewarded) != nullptr; }));
  auto ad = service->GetAd<Rewarded>();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->currentlyDisplayedAdInfo().promotedAppId, "com.other");
  // Skipping it on return would not be enough: no request at all may have gone out, neither for
  // the video nor for the page.
  EXPECT_TRUE(RequestsTo("/files/com.installed/video.mp4").empty());
  EXPECT_TRUE(RequestsTo("/files/com.installed/host.html").empty());
}

TEST_F(CrossPromoFixture, ReadyAdsRotateAsImpressionsAdvanceTheQueueAndEachAdvanceFetchesTheNextAd) {
  CrossPromoNode();
  StartService();
  std::vector<WaterfallEntry> entries;
  for (const char* app : {"com.a", "com.b", "com.c"}) {
    entries.push_back(Entry(app, false));
    Serve(entries.back());
  }
  Controller(AdUnit::EmbeddedSquare).SetWaterfallsData(entries);
  auto& controller = static_cast<AdUnitControllerBase&>(Controller(AdUnit::EmbeddedSquare));
  const auto& queue = controller.FindQueue("default")->queue;
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    // Four passes over three entries give the indices 0, 1, 2, 0, so the last pass proves that the
    // queue wraps. Waiting for the due ad's file first matters, because GetAd would otherwise fall
    // back to another ready one.
    const auto& due = queue.at(static_cast<std::size_t>(i % 3));
    ASSERT_TRUE(FramesUntil([&] { return !due->localContentAssetUrl.empty(); })) << due->internalIdentifier;
    auto square = service->GetAd<EmbeddedSquare>();
    ASSERT_NE(square, nullptr);
    shown.push_back(square->currentlyDisplayedAdInfo().promotedAppId);
    // Advances the queue directly, as an impression would, without sending a tracking request.
    controller.AdvanceQueue("default");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"com.a", "com.b", "com.c", "com.a"}));
  // Its file is kept from the first fetch; the later rotation requests nothing again.
  EXPECT_EQ(RequestsTo("/files/com.b/video.mp4").size(), 1u);
  // An empty placement is refused as an argument error instead of being taken for the default one.
  EXPECT_THROW(controller.AdvanceQueue(""), std::invalid_argument);
}

TEST_F(CrossPromoFixture, WhileTheNextAdIsStillDownloadingTheRotationFallsBackToAReadyOne) {
  CrossPromoNode();
  StartService();
  const WaterfallEntry first = Entry("com.a", false);
  const WaterfallEntry slow = Entry("com.slow", false);
  Serve(first);
  server.Route("GET", "/files/com.slow/video.mp4", {.body = "slow video", .delayMs = 300});
  Controller(AdUnit::EmbeddedSquare).SetWaterfallsData({first, slow});
  auto& controller = static_cast<AdUnitControllerBase&>(Controller(AdUnit::EmbeddedSquare));
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::EmbeddedSquare) != nullptr; }));
  // The queue now points at com.slow, whose video the server holds back for 300 ms. The next GetAd
  // therefore has to choose com.a although it is no longer due.
  controller.AdvanceQueue("default");
  EXPECT_EQ(service->GetAd<EmbeddedSquare>()->currentlyDisplayedAdInfo().promotedAppId, "com.a");
  const auto& waiting = controller.FindQueue("default")->queue.at(1);
  ASSERT_TRUE(FramesUntil([&] { return !waiting->localContentAssetUrl.empty(); }));
  // The ad found unready earlier comes first once its file is there.
  EXPECT_EQ(service->GetAd<EmbeddedSquare>()->currentlyDisplayedAdInfo().promotedAppId, "com.slow");
}

TEST_F(CrossPromoFixture, AFileThatFailsIsLoggedOnceAndTheAdsBehindItAreStillFetched) {
  // Lowers the number of ads fetched ahead to one, so that a failed file at the head could hold up
  // those behind it if the failure were not dealt with.
  CrossPromoNode(ScriptedWaterfallSource::kName, {{"embeddedSquareConfiguration", {{"adsDownloadedInAdvance", 1}}}});
  StartService();
  const WaterfallEntry broken = Entry("com.broken", false);
  const WaterfallEntry good = Entry("com.good", false);
  server.Route("GET", "/files/com.broken/video.mp4", {.status = 500, .body = "down"});
  Serve(good);
  Controller(AdUnit::EmbeddedSquare).SetWaterfallsData({broken, good});
  ASSERT_TRUE(FramesUntil([&] { return Count(LogType::Error, "[CP] Could not download asset " + broken.creationId) == 1; }));
  auto& controller = static_cast<AdUnitControllerBase&>(Controller(AdUnit::EmbeddedSquare));
  // Moves past the broken entry, after which the good one has to become ready.
  controller.AdvanceQueue("default");
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::EmbeddedSquare) != nullptr; }));
  EXPECT_EQ(service->GetAd<EmbeddedSquare>()->currentlyDisplayedAdInfo().promotedAppId, "com.good");
  // A failed asset is not requested again during the test, unlike an impression, which gets three
  // attempts.
  EXPECT_EQ(RequestsTo("/files/com.broken/video.mp4").size(), 1u);
}

TEST_F(CrossPromoFixture, AnImpressionAdvancesTheQueueEvenWhenNoTargetTakesIt) {
  CrossPromoNode();
  StartService();
  WaterfallEntry entry = Entry("com.a");
  Serve(entry);
  // Every report to this url fails, so the impression runs through its attempts and finds no
  // target that accepts it.
  server.Route("GET", "/track/impression/com.a", {.status = 500});
  Controller(AdUnit::Interstitial).SetWaterfallsData({entry, Entry("com.b")});
  auto& controller = static_cast<AdUnitControllerBase&>(Controller(AdUnit::Interstitial));
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::Interstitial) != nullptr; }));
  auto ad = service->GetAd<Interstitial>();
  ad->Impress();
  // Checked before another frame runs: the queue moves on with the impression itself and does not
  // wait for the report, so a failing tracker cannot hold the same ad in place.
  EXPECT_EQ(controller.FindQueue("default")->currentAdIndex, 1);
  ASSERT_TRUE(FramesUntil([&] { return Count(LogType::Warning, "[cp] Could not find suitable target for impression!") == 1; }));
  EXPECT_EQ(RequestsTo("/track/impression/com.a").size(), 3u);
  // Attempts are numbered from 1, and each of the three is logged once, matching the three
  // requests above.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_EQ(Count(LogType::Warning, "[cp] Can't execute impression request on attempt " + std::to_string(attempt) + " of 3."), 1);
  }
  // The ad object remembers that it was counted, even though its report failed. Another call must
  // neither send requests nor start a new round of attempts.
  ad->Impress();
  RunSeconds(0.2);
  EXPECT_EQ(RequestsTo("/track/impression/com.a").size(), 3u) << "one impression per ad object";
}

TEST_F(CrossPromoFixture, AnImpressionWithItsOwnUrlIsReportedThereOnce) {
  CrossPromoNode();
  StartService();
  const WaterfallEntry entry = Entry("com.a");
  Serve(entry);
  server.Route("GET", "/track/impression/com.a", {.status = 200});
  Controller(AdUnit::Banner).SetWaterfallsData({entry});
  ASSERT_TRUE(FramesUntil([&] { return service->GetAd(AdUnit::Banner) != nullptr; }));
  auto banner = service->GetAd<Banner>();
  banner->Executed(true);
  // The repeated call stands for a banner that is reported as shown twice; only the first may
  // count.
  banner->Executed(true);
  ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/track/impression/com.a").size() == 1; }));
  // The wait above ends on the first request. These extra frames give a second one time to arrive
  // before the count is taken.
  RunSeconds(0.2);
  EXPECT_EQ(RequestsTo("/track/impression/com.a").size(), 1u);
  // The ad's own tracking url takes the report, so nothing may go to the event endpoint as well.
  EXPECT_TRUE(RequestsTo("/api/event").empty());
  EXPECT_EQ(Count(LogType::Warning, "[cp] Could not find suitable target for impression!"), 0);
}

}  // namespace
