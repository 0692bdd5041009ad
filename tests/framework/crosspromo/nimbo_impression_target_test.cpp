/*
 * Checks what an impression target posts to the local server's "api/event" once a house ad was
 * displayed, and how a stored node's service address is upgraded. The base constructor stores the
 * node and routes the event answer, so a test body only has to build and initialize a target.
 * Execute then runs frames until the returned task is done, and the test reads the requests the
 * server recorded. Parameterized suites vary the ad unit, the consent answers and the stored node.
 * One test goes through the whole service instead, so that the choice of a target is covered as
 * well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "framework/core/config_store.h"
#include "framework/crosspromo/nimbo/nimbo_config_node.h"
#include "framework/crosspromo/nimbo/nimbo_impression_target.h"
#include "tests/framework/crosspromo/nimbo_fixture.h"

namespace {

using namespace crosspromo_test;
using engine::LogType;
using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::DisplayedAdInfo;
using Velmora::CrossPromo::Nimbo::NimboConfigNode;
using Velmora::CrossPromo::Nimbo::NimboImpressionTarget;

class NimboImpressionTest : public NimboFixture {
 protected:
  // The node and the route have to stand before a target is initialized. A test that wants another
  // answer routes "/api/event" again, as the 503 test does, and the later route wins.
  NimboImpressionTest() {
    NimboNode();
    server.Route("POST", "/api/event", {.status = 200});
  }

  // impressionTrackingUrl stays unset, which is what makes the target accept the ad. The addresses
  // are only compared as text; no test here fetches them.
  static DisplayedAdInfo Info() {
    DisplayedAdInfo info;
    info.placementIdentifier = "default";
    info.creationId = "http://127.0.0.1:1/files/com.x/video.mp4";
    info.promotedAppId = "com.x";
    info.promotedAppName = "Game X";
    info.clickTrackingUrl = "http://127.0.0.1:1/click/com.x";
    info.promotedMediaType = "game";
    return info;
  }

  // The task finishes only while frames run, so the result is read after FramesUntil. The check is
  // an EXPECT because gtest's ASSERT macros need a function that returns void.
  bool Execute(NimboImpressionTarget& target, AdUnit unit, const DisplayedAdInfo& info) {
    engine::Task<bool> task = target.ExecuteImpression(unit, info);
    EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    return task.GetResult();
  }
};

// Pairs a unit with the placement_name its event must carry; name only labels the generated test.
struct PlacementCase {
  std::string name;
  AdUnit unit;
  std::string placement;
};

class NimboPlacementTest : public NimboImpressionTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(NimboPlacementTest, ADisplayEventNamesTheUnitsPlacement) {
  NimboImpressionTarget target;
  target.Initialize();
  // The body below is compared with ids->id, so the identifier has to be there before the event is
  // built.
  RunSeconds(0.05);  // the identifier's answer
  EXPECT_TRUE(Execute(target, GetParam().unit, Info()));
  const auto events = RequestsTo("/api/event");
  ASSERT_EQ(events.size(), 1u);
  const nlohmann::json body = nlohmann::json::parse(events[0].body);
  // Compares the whole object: a missing or an additional field fails as well, while the order of
  // keys doesn't matter. The placement comes from the unit and not from Info, whose
  // placementIdentifier is "default" even when "banner" is expected.
  EXPECT_EQ(body, (nlohmann::json{{"tracking_idfa", ids->id},
                                  {"tracking_idfv", ""},
                                  {"app_id", kAppId},
                                  {"event_type", "display"},
                                  {"placement_name", GetParam().placement},
                                  {"promoted_app_name", "Game X"},
                                  {"promoted_app_id", "com.x"},
                                  {"promoted_app_type", "game"},
                                  {"url", "http://127.0.0.1:1/click/com.x"},
                                  {"asset", "http://127.0.0.1:1/files/com.x/video.mp4"}}));
  // rfind with position 0 is a prefix test, so a charset after the media type is accepted.
  EXPECT_EQ(events[0].header("Content-Type").rfind("application/json", 0), 0u);
}

// EmbeddedSquare is the one unit whose placement isn't its own name: it reports "default".
INSTANTIATE_TEST_SUITE_P(Units, NimboPlacementTest,
                         ::testing::Values(PlacementCase{"EmbeddedSquare", AdUnit::EmbeddedSquare, "default"},
                                           PlacementCase{"Banner", AdUnit::Banner, "banner"},
                                           PlacementCase{"Interstitial", AdUnit::Interstitial, "interstitial"},
                                           PlacementCase{"Rewarded", AdUnit::Rewarded, "rewarded"}),
                         [](const auto& info) { return info.param.name; });

// A false result means that the target declines the ad, and then it must not post anything either.
// Otherwise the display would be reported twice, here and at the ad's own address.
TEST_F(NimboImpressionTest, AnAdWithItsOwnImpressionUrlIsNotThisTargets) {
  NimboImpressionTarget target;
  target.Initialize();
  DisplayedAdInfo info = Info();
  info.impressionTrackingUrl = server.url("/seen");
  EXPECT_FALSE(Execute(target, AdUnit::Banner, info));
  EXPECT_TRUE(RequestsTo("/api/event").empty());
}

// sent is both the expected result of Execute and whether a request arrives. idfa is looked at
// only when sent is true.
struct ConsentEventCase {
  std::string name;
  std::map<ConsentType, ConsentStatus> statuses;
  bool sent;
  std::string idfa;
};

class NimboEventConsentTest : public NimboImpressionTest, public ::testing::WithParamInterface<ConsentEventCase> {};

// Consent is set up before Initialize, so the target starts out with these statuses.
TEST_P(NimboEventConsentTest, SendsAsFarAsConsentAllows) {
  UseConsent(GetParam().statuses);
  NimboImpressionTarget target;
  target.Initialize();
  RunSeconds(0.1);
  EXPECT_EQ(Execute(target, AdUnit::Interstitial, Info()), GetParam().sent);
  const auto events = RequestsTo("/api/event");
  // Must be an ASSERT: the next lines index events[0], which doesn't exist when nothing arrived.
  ASSERT_EQ(events.size(), GetParam().sent ? 1u : 0u);
  if (GetParam().sent) {
    EXPECT_EQ(nlohmann::json::parse(events[0].body).at("tracking_idfa"), GetParam().idfa);
  }
  target.Deinitialize();
}

// The two consent types act separately. Denied Analytics stops the event even with the identifier
// granted, while AdvertisingIdentifier only decides between the real identifier and the zero one.
// An unanswered Analytics question doesn't hold the event back.
INSTANTIATE_TEST_SUITE_P(
    States, NimboEventConsentTest,
    ::testing::Values(
        ConsentEventCase{"AnalyticsDenied", {{ConsentType::Analytics, ConsentStatus::Denied},
                                             {ConsentType::AdvertisingIdentifier, ConsentStatus::Granted}}, false, ""},
        ConsentEventCase{"IdentifierGranted", {{ConsentType::Analytics, ConsentStatus::Granted},
                                               {ConsentType::AdvertisingIdentifier, ConsentStatus::Granted}},
                         true, "38400000-8cf0-11bd-b23e-10b96e40000d"},
        ConsentEventCase{"IdentifierDenied", {{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}}, true,
                         kZeroIdfa},
        ConsentEventCase{"NothingAnswered", {}, true, kZeroIdfa}),
    [](const auto& info) { return info.param.name; });

// With nothing answered, Initialize doesn't ask for the identifier. The grant raises the count
// from 0 to 1 within Answer itself, as no frame runs in between. After Deinitialize a second grant
// must leave it at 1.
TEST_F(NimboImpressionTest, AGrantArrivingLaterFetchesTheIdentifier) {
  FakeConsentService& consent = UseConsent({});
  NimboImpressionTarget target;
  target.Initialize();
  EXPECT_EQ(ids->requests, 0);
  consent.Answer(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  EXPECT_EQ(ids->requests, 1);
  RunSeconds(0.1);
  EXPECT_TRUE(Execute(target, AdUnit::Rewarded, Info()));
  EXPECT_EQ(nlohmann::json::parse(RequestsTo("/api/event").at(0).body).at("tracking_idfa"), ids->id);
  target.Deinitialize();
  consent.Answer(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  EXPECT_EQ(ids->requests, 1) << "no longer listening";
}

// True says that the target took the impression, not that the server accepted it. The 503 ends up
// in the log with code and body, and the event is not sent again.
TEST_F(NimboImpressionTest, AServerSideFailureIsLoggedAndStillCountsAsHandled) {
  server.Route("POST", "/api/event", {.status = 503, .body = "busy"});
  NimboImpressionTarget target;
  target.Initialize();
  EXPECT_TRUE(Execute(target, AdUnit::Banner, Info()));
  EXPECT_EQ(Count(LogType::Error, "[nimbo] Impression event failed server-side.\nHttp code:503\nMessage:\nbusy"), 1);
  EXPECT_EQ(RequestsTo("/api/event").size(), 1u) << "no retry";
}

TEST_F(NimboImpressionTest, WithoutANodeNoEventIsSentAnywhere) {
  // The constructor has already stored a node, so both the file and the cached copy have to go;
  // with the cache left alone, the target could still be given the old node.
  std::filesystem::remove(configRoot / "CrossPromo.Nimbo.json");
  Velmora::Config::ConfigStore::ClearCache();
  NimboImpressionTarget target;
  target.Initialize();
  EXPECT_TRUE(Execute(target, AdUnit::Banner, Info()));
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(world.log().Messages(LogType::Error).empty());
}

// The error travels inside the task: ExecuteImpression itself returns normally, the task is
// complete without a single frame, and GetResult throws. That is why the Execute helper isn't
// used.
TEST_F(NimboImpressionTest, AUnitOutsideTheEnumerationIsAnArgumentError) {
  NimboImpressionTarget target;
  target.Initialize();
  engine::Task<bool> task = target.ExecuteImpression(static_cast<AdUnit>(9), Info());
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), std::out_of_range);
}

TEST_F(NimboImpressionTest, TheServiceSendsAnAdWithoutImpressionUrlToTheServerOnce) {
  AnswerQueue({{"app", kAppId}, {"ad_units", {{"video", {Element("com.v1")}}}}});
  server.Route("GET", "/files/com.v1/video.mp4", {.body = "video"});
  // Replaces the constructor's node and leaves only the embedded square query on. Its ads come
  // from the "video" list, the only one in the answer above.
  NimboNode({{"queryForBanners", false}, {"queryForInterstitials", false}, {"queryForRewarded", false}});
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return service->IsAdAvailable(AdUnit::EmbeddedSquare); }));
  auto ad = service->GetAd(AdUnit::EmbeddedSquare);
  ASSERT_NE(ad, nullptr);
  // The info is made by a lambda that is called on the spot. Only the promoted app differs from
  // Info, so the impression address is still unset and the event target is the one that fits.
  service->ExecuteImpression(AdUnit::EmbeddedSquare, [&] {
    DisplayedAdInfo info = Info();
    info.promotedAppId = "com.v1";
    return info;
  }());
  ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/api/event").size() == 1; }));
  EXPECT_EQ(nlohmann::json::parse(RequestsTo("/api/event").at(0).body).at("placement_name"), "default");
  EXPECT_EQ(Count(LogType::Warning, "[cp] Could not find suitable target for impression!"), 0);
}

// stored is the node as written to the configuration, serviceUrl what has to come out when it is
// read back.
struct UpgradeCase {
  std::string name;
  nlohmann::json stored;
  std::string serviceUrl;
};

class NimboNodeUpgradeTest : public CrossPromoFixture, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(NimboNodeUpgradeTest, MovesOnlyThePlainHttpDevelopmentServerToHttps) {
  Node("CrossPromo.Nimbo", GetParam().stored);
  const auto node = Velmora::Config::ConfigStore::Get<NimboConfigNode>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->serviceUrl, GetParam().serviceUrl);
  EXPECT_EQ(node->version, 1);
}

// The stored version decides: the same plain-http address is rewritten when no version is stored
// and kept when the node says 1. The local server keeps its http address, so the rewrite is bound
// to the development host and not to the scheme.
INSTANTIATE_TEST_SUITE_P(
    Stored, NimboNodeUpgradeTest,
    ::testing::Values(UpgradeCase{"PlainHttpDevelopment", {{"serviceUrl", "http://nimbo-dev.tarnwell.invalid/"}},
                                  "https://nimbo-dev.tarnwell.invalid/"},
                      UpgradeCase{"HttpsDevelopment", {{"serviceUrl", "https://nimbo-dev.tarnwell.invalid/"}},
                                  "https://nimbo-dev.tarnwell.invalid/"},
                      UpgradeCase{"LocalServer", {{"serviceUrl", "http://127.0.0.1:8080/"}}, "http://127.0.0.1:8080/"},
                      UpgradeCase{"AlreadyCurrent", {{"version", 1}, {"serviceUrl", "http://nimbo-dev.tarnwell.invalid/"}},
                                  "http://nimbo-dev.tarnwell.invalid/"},
                      UpgradeCase{"DefaultsOnly", nlohmann::json::object(), "https://nimbo-dev.tarnwell.invalid/"}),
    [](const auto& info) { return info.param.name; });

// The second call finds the address already rewritten and returns false, so repeating the upgrade
// does no harm.
TEST(NimboConfigNodeTest, TheUpgradeReportsWhetherItChangedTheNode) {
  NimboConfigNode node;
  node.serviceUrl = "http://nimbo-dev.tarnwell.invalid/";
  EXPECT_TRUE(node.UpgradeServiceUrl());
  EXPECT_EQ(node.serviceUrl, "https://nimbo-dev.tarnwell.invalid/");
  EXPECT_FALSE(node.UpgradeServiceUrl());
}

TEST_F(CrossPromoFixture, UsingALocalServerPointsTheNodeAndItsBannerPageThere) {
  // queryForRewarded is stored as false because a node without the flag does query rewarded ads; a
  // value that had been reset to its default would show up below.
  Node("CrossPromo.Nimbo", {{"version", 1}, {"serviceUrl", ""}, {"bannerHtmlContainer", ""}, {"queryForRewarded", false}});
  NimboConfigNode::UseServer("http://127.0.0.1:4567");
  const auto node = Velmora::Config::ConfigStore::Get<NimboConfigNode>();
  EXPECT_EQ(node->serviceUrl, "http://127.0.0.1:4567");
  EXPECT_EQ(node->bannerHtmlContainer, "http://127.0.0.1:4567/test/banner.html");
  EXPECT_FALSE(node->queryForRewarded) << "the rest of the node stays";
}

}  // namespace
