/*
 * Runs the service against the local server and checks the queue request it posts, the ads it
 * makes of the answer, and what it logs when the answer is late, broken or absent. Consent, node
 * and routes are set first and StartService comes last, since the query begins from there without
 * another call. The tests then run frames until a request, an available controller or a log line
 * appears. Consent settles both when the request leaves and which identifier it carries. A good
 * answer ends up in the controllers' "default" queues; a bad one leaves them empty and is told
 * apart by its exact log text.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/crosspromo/ad_unit_controller_base.h"
#include "tests/framework/crosspromo/nimbo_fixture.h"

namespace {

using namespace crosspromo_test;
using engine::LogType;
using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::AdUnitControllerBase;

// idfa is the value expected in the request, which depends on the consent answer and on the
// platform together.
struct ConsentCase {
  std::string name;
  std::optional<ConsentStatus> advertising;  // none: no consent service at all
  bool platformHasIdentifier;
  std::string idfa;
};

class NimboConsentTest : public NimboFixture, public ::testing::WithParamInterface<ConsentCase> {};

// Everything that shapes the request is in place before StartService, as the first query may leave
// right away.
TEST_P(NimboConsentTest, SendsOneQueueRequestWithTheIdentifierConsentAllows) {
  const ConsentCase& c = GetParam();
  if (c.advertising) UseConsent({{ConsentType::AdvertisingIdentifier, *c.advertising}});
  ids->supported = c.platformHasIdentifier;
  NimboNode();
  AnswerQueue(QueueAnswer());
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("/api/queue").empty(); }));
  // Longer than the three seconds between attempts, so a needless second request would have
  // arrived by now.
  RunSeconds(4.0);
  ASSERT_EQ(RequestsTo("/api/queue").size(), 1u) << "one request per run";
  const nlohmann::json body = QueueRequestBody();
  EXPECT_EQ(body.at("idfa"), c.idfa);
  EXPECT_EQ(body.at("idfv"), "");
  EXPECT_EQ(body.at("app_id"), kAppId);
  EXPECT_TRUE(body.at("device_region").is_string());
  EXPECT_TRUE(body.at("device_language").is_string());
  // Arrays compare in order, so the units must be listed in just this sequence. Embedded squares
  // are asked for under the name "video".
  EXPECT_EQ(body.at("ad_units"), (nlohmann::json{"banner", "video", "interstitial", "rewarded"}));
  EXPECT_EQ(RequestsTo("/api/queue").at(0).header("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_EQ(world.log().Count(LogType::Log, "Querying " + server.url("/api/queue") + " on attempt 1 of 3"), 1);
  // Walks through the entries of all log types, not only the query line, because the identifier
  // could slip out through a warning or an error as well.
  for (const auto& entry : world.log().entries()) {
    EXPECT_EQ(entry.message.find(ids->id), std::string::npos) << "the identifier stays out of the log: " << entry.message;
  }
}

// Having no consent service is not the same as having one without an answer: here the real
// identifier is sent, whereas the unanswered case further down holds the query back. A platform
// without an identifier gets the zero one even when consent is granted.
INSTANTIATE_TEST_SUITE_P(
    States, NimboConsentTest,
    ::testing::Values(ConsentCase{"Granted", ConsentStatus::Granted, true, "38400000-8cf0-11bd-b23e-10b96e40000d"},
                      ConsentCase{"Denied", ConsentStatus::Denied, true, kZeroIdfa},
                      ConsentCase{"NoConsentService", std::nullopt, true, "38400000-8cf0-11bd-b23e-10b96e40000d"},
                      ConsentCase{"GrantedWithoutPlatformIdentifier", ConsentStatus::Granted, false, kZeroIdfa}),
    [](const auto& info) { return info.param.name; });

// A denial already settles the value, so the platform is not asked and the request goes out with
// no wait for an answer.
TEST_F(NimboFixture, DeniedConsentQueriesAtOnceWithoutAskingForTheIdentifier) {
  UseConsent({{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}});
  NimboNode();
  AnswerQueue(QueueAnswer());
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("/api/queue").empty(); }));
  EXPECT_EQ(ids->requests, 0);
}

// Follows one run through three answers: an unrelated one that must not release the query, the
// grant that does, and a later denial that must not start a second one.
TEST_F(NimboFixture, UnknownConsentWaitsForTheAdvertisingIdentifierAnswer) {
  FakeConsentService& consent = UseConsent({});
  NimboNode();
  AnswerQueue(QueueAnswer());
  StartService();
  // That nothing is sent can only be shown by letting time pass; there is no event to wait for.
  RunSeconds(0.5);
  EXPECT_TRUE(RequestsTo("/api/queue").empty());
  consent.Answer(ConsentType::Analytics, ConsentStatus::Granted);
  RunSeconds(0.2);
  EXPECT_TRUE(RequestsTo("/api/queue").empty()) << "another type's answer changes nothing";
  consent.Answer(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("/api/queue").empty(); }));
  EXPECT_EQ(QueueRequestBody().at("idfa"), ids->id);
  // The query of this run is already out, so a change of mind neither repeats nor replaces it.
  consent.Answer(ConsentType::AdvertisingIdentifier, ConsentStatus::Denied);
  RunSeconds(0.5);
  EXPECT_EQ(RequestsTo("/api/queue").size(), 1u);
}

TEST_F(NimboFixture, TheAnswerFillsEveryQueriedUnitsQueueInOrder) {
  NimboNode();
  AnswerQueue(QueueAnswer());
  StartService();
  // The static_cast is not checked at run time; it holds only as long as the controllers derive
  // from AdUnitControllerBase, where FindQueue is reached.
  auto& banner = static_cast<AdUnitControllerBase&>(Controller(AdUnit::Banner));
  // Rewarded alone is the signal to go on. The other three queues are read below without a wait of
  // their own, so they have to be filled by the time rewarded ads are available.
  ASSERT_TRUE(FramesUntil([&] { return Controller(AdUnit::Rewarded).IsAvailable(); }));
  ASSERT_NE(banner.FindQueue("default"), nullptr);
  const auto& banners = banner.FindQueue("default")->queue;
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0]->internalIdentifier, "com.b1");
  EXPECT_EQ(banners[1]->internalIdentifier, "com.b2");
  // A banner is made of two files: the page from the node's bannerHtmlContainer as host, and the
  // element's "standard" picture as content. The "ipad" picture isn't used here, nor is the
  // element's own "html" page.
  EXPECT_EQ(banners[0]->remoteHostAssetUrl, server.url("/test/banner.html"));
  EXPECT_EQ(banners[0]->remoteContentAssetUrl, server.url("/files/com.b1/320x50.png"));
  // creationId repeats the content address. It therefore names the picture for a banner and the
  // video for an interstitial.
  EXPECT_EQ(banners[0]->creationId, server.url("/files/com.b1/320x50.png"));
  EXPECT_EQ(banners[0]->name, "Game com.b1");
  EXPECT_EQ(banners[0]->mediaType, "game");
  EXPECT_EQ(banners[0]->clickUrl, server.url("/click/com.b1"));

  auto& square = static_cast<AdUnitControllerBase&>(Controller(AdUnit::EmbeddedSquare));
  const auto& squareAd = *square.FindQueue("default")->queue.at(0);
  // An embedded square plays its video without a page around it, so the host stays empty although
  // the element does have an "html" asset.
  EXPECT_EQ(squareAd.remoteHostAssetUrl, "");
  EXPECT_EQ(squareAd.remoteContentAssetUrl, server.url("/files/com.v1/video.mp4"));

  auto& interstitial = static_cast<AdUnitControllerBase&>(Controller(AdUnit::Interstitial));
  const auto& interstitialAd = *interstitial.FindQueue("default")->queue.at(0);
  // Unlike a banner, an interstitial takes its host page from the element itself.
  EXPECT_EQ(interstitialAd.remoteHostAssetUrl, server.url("/files/com.i1/page.html"));
  EXPECT_EQ(interstitialAd.remoteContentAssetUrl, server.url("/files/com.i1/video.mp4"));
  EXPECT_EQ(interstitialAd.creationId, server.url("/files/com.i1/video.mp4"));
  // The full text with both ids filled in is searched for, since Count needs the message as it
  // would have been logged. Equal ids must not produce it.
  EXPECT_EQ(Count(LogType::Warning, "[nimbo] Queue response has a different app id than queried!. Queried: `" +
                                        std::string(kAppId) + "` Got: `" + kAppId + "`"),
            0);
}

// The answer holds ads for all four units, so the three empty controllers show that lists nobody
// asked for are skipped. The foreign app id only causes a warning: the rewarded ad is used all the
// same.
TEST_F(NimboFixture, OnlyTheRewardedFlagAsksForAndReadsOnlyRewardedAds) {
  NimboNode({{"queryForBanners", false}, {"queryForEmbeddedSquare", false}, {"queryForInterstitials", false}});
  AnswerQueue(QueueAnswer("com.someone.else"));
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return Controller(AdUnit::Rewarded).IsAvailable(); }));
  EXPECT_EQ(QueueRequestBody().at("ad_units"), (nlohmann::json{"rewarded"}));
  EXPECT_FALSE(Controller(AdUnit::Banner).IsAvailable());
  EXPECT_FALSE(Controller(AdUnit::EmbeddedSquare).IsAvailable());
  EXPECT_FALSE(Controller(AdUnit::Interstitial).IsAvailable());
  EXPECT_EQ(Count(LogType::Warning, "[nimbo] Queue response has a different app id than queried!. Queried: `" +
                                        std::string(kAppId) + "` Got: `com.someone.else`"),
            1);
}

// With all four flags off there is nothing to ask for. requestCount covers the whole server, so a
// request to another path would fail the test too.
TEST_F(NimboFixture, NoQueriedUnitSendsNothing) {
  NimboNode({{"queryForBanners", false}, {"queryForEmbeddedSquare", false}, {"queryForInterstitials", false},
             {"queryForRewarded", false}});
  StartService();
  RunSeconds(0.3);
  EXPECT_EQ(Count(LogType::Warning,
                  "[nimbo] There's no ad unit for which 'Use' is marked as 'true' in the Nimbo Config Node. Won't query "
                  "service for ads."),
            1);
  EXPECT_EQ(server.requestCount(), 0u);
}

// An empty serviceUrl counts as a choice and not as a failure: the text is written with type Log,
// and no attempts or retries follow.
TEST_F(NimboFixture, ANodeWithoutAServerSendsNothing) {
  NimboNode({{"serviceUrl", ""}});
  StartService();
  RunSeconds(0.3);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(Count(LogType::Log,
                  "[nimbo] The Nimbo Config Node names no serviceUrl, so no house ads are fetched. Set serviceUrl in "
                  "CrossPromo.Nimbo (or start the game with --houseads-url)."),
            1);
}

// No node at all is treated like an empty serviceUrl. A node stored as an empty object is
// different, as that one is read with the development server as its address.
TEST_F(NimboFixture, WithoutANodeNoQueueIsSentAnywhere) {
  StartService();
  RunSeconds(0.3);
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(Count(LogType::Log,
                  "[nimbo] The Nimbo Config Node names no serviceUrl, so no house ads are fetched. Set serviceUrl in "
                  "CrossPromo.Nimbo (or start the game with --houseads-url)."),
            1);
}

// Status 500 is one of the answers worth another try, in contrast to the 400 and 204 below. The
// attempts run one after the other, so the final error comes after three warnings.
TEST_F(NimboFixture, AServerErrorIsTriedThreeTimesThreeSecondsApartThenGivenUp) {
  NimboNode();
  AnswerQueue({{"error", "boom"}}, 500);
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("/api/queue").empty(); }));
  // Still within the three-second wait, so the first request must be the only one.
  RunSeconds(2.5);
  EXPECT_EQ(RequestsTo("/api/queue").size(), 1u) << "the retry waits three seconds";
  ASSERT_TRUE(FramesUntil([&] { return Count(LogType::Error, "[nimbo] Could not fetch queue data after 3 failed attempts.") == 1; }));
  // Each attempt has to leave exactly one warning with its own number; the wording is the same for
  // the third.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_EQ(Count(LogType::Warning, "[nimbo] Could not fetch data from server on attempt " + std::to_string(attempt) +
                                          " of 3. Http return code: 500. Waiting 3 seconds to retry."),
              1);
  }
  // Again longer than one wait: a fourth attempt would show up in the count.
  RunSeconds(4.0);
  EXPECT_EQ(RequestsTo("/api/queue").size(), 3u);
}

// A refused connection brings no HTTP status, and the log gives 0 in its place. It uses up
// attempts just as an error status does, so the same final error follows.
TEST_F(NimboFixture, AServerThatIsDownCountsAsFailedAttemptsWithoutAStatus) {
  Node("CrossPromo.Nimbo", {{"version", 1}, {"serviceUrl", "http://127.0.0.1:1/"}});
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return Count(LogType::Error, "[nimbo] Could not fetch queue data after 3 failed attempts.") == 1; }));
  EXPECT_EQ(Count(LogType::Warning,
                  "[nimbo] Could not fetch data from server on attempt 1 of 3. Http return code: 0. Waiting 3 seconds to retry."),
            1);
}

// message may contain "$sent", which the test replaces with the body the server received.
struct StatusCase {
  std::string name;
  int status;
  LogType type;
  std::string message;
};

class NimboStatusTest : public NimboFixture, public ::testing::WithParamInterface<StatusCase> {};

// Only the rewarded query is left on, and the denial lets it go out without a wait for the
// identifier.
TEST_P(NimboStatusTest, IsAnsweredOnceWithoutRetry) {
  NimboNode({{"queryForBanners", false}, {"queryForEmbeddedSquare", false}, {"queryForInterstitials", false}});
  server.Route("POST", "/api/queue", {.status = GetParam().status, .body = GetParam().status == 204 ? "" : "bad payload"});
  UseConsent({{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}});
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("/api/queue").empty(); }));
  // Outlasts the three-second wait, so the single request below proves that no retry was planned.
  RunSeconds(4.0);
  EXPECT_EQ(RequestsTo("/api/queue").size(), 1u);
  const std::string sent = RequestsTo("/api/queue").at(0).body;
  std::string expected = GetParam().message;
  // The request body holds the device's region and language and is known only after the request
  // was made, so it is put in here and not in the table. The 5 is the length of "$sent"; a message
  // without it stays as it is.
  if (const auto at = expected.find("$sent"); at != std::string::npos) expected.replace(at, 5, sent);
  EXPECT_EQ(Count(GetParam().type, expected), 1) << expected;
  EXPECT_FALSE(Controller(AdUnit::Rewarded).IsAvailable());
}

// Both statuses end the query at the first answer, but a refused request is logged as an error and
// an app without ads only as a plain message.
INSTANTIATE_TEST_SUITE_P(
    Statuses, NimboStatusTest,
    ::testing::Values(StatusCase{"BadRequest", 400, LogType::Error,
                                 "[nimbo] Bad Request. No retry attempts will be made.\nRequest sent:$sent\nResponse "
                                 "received:bad payload"},
                      StatusCase{"NoContent", 204, LogType::Log,
                                 "[nimbo] queue request was successful, but no content is available for this app."}),
    [](const auto& info) { return info.param.name; });

// type and message together identify the outcome; the same body must not be logged any other way.
struct BrokenBody {
  std::string name;
  std::string body;
  LogType type;
  std::string message;
};

class NimboBrokenQueueTest : public NimboFixture, public ::testing::WithParamInterface<BrokenBody> {};

// The message is waited for because it is the only sign that the answer has been dealt with. After
// that no unit may have ads, whichever part of the body was broken.
TEST_P(NimboBrokenQueueTest, LogsAndLeavesEveryUnitWithoutAds) {
  NimboNode();
  server.Route("POST", "/api/queue", {.status = 200, .body = GetParam().body, .contentType = "application/json"});
  UseConsent({{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}});
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return Count(GetParam().type, GetParam().message) == 1; }, 600))
      << GetParam().message << "\nlogged errors: " << ::testing::PrintToString(world.log().Messages(LogType::Error));
  // Gives a queue that is filled late the time to show up before availability is checked.
  RunSeconds(0.5);
  for (AdUnit unit : {AdUnit::EmbeddedSquare, AdUnit::Banner, AdUnit::Interstitial, AdUnit::Rewarded}) {
    EXPECT_FALSE(Controller(unit).IsAvailable()) << static_cast<int>(unit);
  }
  EXPECT_EQ(RequestsTo("/api/queue").size(), 1u);
  EXPECT_TRUE(RequestsTo("/files/com.x/video.mp4").empty());
}

// Begins each Error message in the table below; the warnings in it stand without this line.
const std::string kException = "[nimbo] Exception during communication with server.\n";

// Messages give the path of the offending value, as in "ad_units.video[0].app_id". One bad element
// discards the whole answer: in BadElementBesideGoodOnes the valid video must not reach its queue.
// A list that is absent, null or empty is no error and only causes the warning for its unit. The
// column numbers count from 1: the NotJson body has 8 characters, so its end is found at column 9.
INSTANTIATE_TEST_SUITE_P(
    Bodies, NimboBrokenQueueTest,
    ::testing::Values(
        BrokenBody{"Empty", "", LogType::Warning, "[nimbo] Queue response was successful, but the response body is null!"},
        BrokenBody{"JsonNull", "null", LogType::Warning,
                   "[nimbo] Queue response was successful, but the response body is null!"},
        BrokenBody{"NotJson", "{\"app\": ", LogType::Error,
                   kException + "the queue response is not JSON: parse error at line 1, column 9: syntax error while "
                                "parsing value - unexpected end of input; expected '[', '{', or a literal, at 'app'"},
        BrokenBody{"Array", "[1,2]", LogType::Error, kException + "the queue response is array, not an object"},
        BrokenBody{"DeeplyNested", std::string(100000, '[') + std::string(100000, ']'), LogType::Error,
                   kException + "the queue response is not JSON: objects and lists are nested deeper than 64 levels, at '" +
                       [] {
                         // With 64 levels allowed, the 65th list is the one reported. It lies 64
                         // steps below the outermost, so its path is "[0]" repeated 64 times,
                         // which makes 192 characters.
                         std::string path;
                         for (int level = 0; level < 64; ++level) path += "[0]";
                         return path;
                       }() + "'"},
        BrokenBody{"NotUtf8", "{\"app\":\"\xff\xfe\",\"ad_units\":{}}", LogType::Error,
                   kException + "the queue response is not JSON: parse error at line 1, column 9: syntax error while parsing "
                                "value - invalid string: ill-formed UTF-8 byte; last read: '\"\uFFFD', at 'app'"},
        BrokenBody{"NoAdUnits", "{\"app\":\"com.StudioPennow.Marudo3D\"}", LogType::Error,
                   kException + "the queue response has no \"ad_units\" object"},
        BrokenBody{"AdUnitsNotAnObject", "{\"ad_units\":[]}", LogType::Error,
                   kException + "\"ad_units\" is array, not an object"},
        BrokenBody{"AppNotText", "{\"app\":3,\"ad_units\":{}}", LogType::Error, kException + "\"app\" is number, not text"},
        BrokenBody{"UnitNotAnArray", "{\"ad_units\":{\"banner\":\"com.x\"}}", LogType::Error,
                   kException + "\"ad_units.banner\" is string, not an array"},
        BrokenBody{"ElementNotAnObject", "{\"ad_units\":{\"rewarded\":[7]}}", LogType::Error,
                   kException + "\"ad_units.rewarded[0]\" is not an object"},
        BrokenBody{"FieldNotText", "{\"ad_units\":{\"video\":[{\"app_id\":{\"x\":1}}]}}", LogType::Error,
                   kException + "\"ad_units.video[0].app_id\" is object, not text"},
        BrokenBody{"AssetsNotAnObject",
                   "{\"ad_units\":{\"interstitial\":[{\"app_id\":\"com.x\",\"assets\":[\"file:///etc/passwd\"]}]}}",
                   LogType::Error, kException + "\"ad_units.interstitial[0].assets\" is array, not an object"},
        BrokenBody{"BadElementBesideGoodOnes",
                   "{\"ad_units\":{\"video\":[{\"app_id\":\"com.x\",\"assets\":{\"video\":\"http://127.0.0.1:1/files/com.x/"
                   "video.mp4\"}}],\"banner\":[{\"app_id\":true}]}}",
                   LogType::Error, kException + "\"ad_units.banner[0].app_id\" is boolean, not text"},
        BrokenBody{"EveryArrayMissing", "{\"app\":\"com.StudioPennow.Marudo3D\",\"ad_units\":{}}", LogType::Warning,
                   "[nimbo] Response for rewarded was successful, but the queue is empty!"},
        BrokenBody{"EmptyArrays",
                   "{\"app\":\"com.StudioPennow.Marudo3D\",\"ad_units\":{\"banner\":[],\"video\":null,"
                   "\"interstitial\":[],\"rewarded\":[]}}",
                   LogType::Warning, "[nimbo] Response for embedded squares was successful, but the queue is empty!"}),
    [](const auto& info) { return info.param.name; });

// An empty "ad_units" object is valid, and each of the four units reports its own absent list
// once. Only the rewarded warning is waited for, so the other three must have been logged by then.
TEST_F(NimboFixture, EmptyArraysWarnOncePerQueriedUnit) {
  NimboNode();
  AnswerQueue({{"app", kAppId}, {"ad_units", nlohmann::json::object()}});
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return Count(LogType::Warning, "[nimbo] Response for rewarded was successful, but the queue is empty!") == 1; }));
  EXPECT_EQ(Count(LogType::Warning, "[nimbo] Response for banners was successful, but the queue is empty!"), 1);
  EXPECT_EQ(Count(LogType::Warning, "[nimbo] Response for embedded squares was successful, but the queue is empty!"), 1);
  EXPECT_EQ(Count(LogType::Warning, "[nimbo] Response for interstitials was successful, but the queue is empty!"), 1);
}

TEST_F(NimboFixture, AnAnswerAfterTheServiceStoppedFindsNoController) {
  NimboNode();
  // The delay makes room for Deinitialize between the arrival of the request and its answer.
  // Without it the answer could be handled while the controllers are still set.
  server.Route("POST", "/api/queue", {.status = 200, .body = QueueAnswer().dump(), .delayMs = 300});
  StartService();
  ASSERT_TRUE(FramesUntil([&] { return !RequestsTo("/api/queue").empty(); }));
  service->Deinitialize();
  // Four errors, one for each queried unit: the answer is still read and split up, and only
  // handing over the lists fails.
  ASSERT_TRUE(FramesUntil([&] { return Count(LogType::Error, "[nimbo] Could not communicate with Ad Controller to set waterfalls data") == 4; }));
  EXPECT_FALSE(Controller(AdUnit::Banner).IsAvailable());
}

}  // namespace
