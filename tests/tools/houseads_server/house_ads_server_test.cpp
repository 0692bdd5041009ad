/*
 * Starts a real server in the test process on a loopback port and talks to it over HTTP, then
 * checks both the answers and the lines the server put in its event log. The fixture's constructor
 * only writes the media and page files; server and client stay null until Start() is called, so
 * each test begins with it. Log lines come back in request order, which is why tests pick them by
 * index. Expected URLs are built from the running server's address because the port is known only
 * at run time.
 */
#include "tools/houseads_server/house_ads_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/scoped_temp_dir.h"
#include "tests/support/test_files.h"

namespace {

using houseads::HouseAdsServer;
using houseads::PromotedApp;
using nlohmann::json;

constexpr const char* kAsker = "com.example.Asker";
constexpr const char* kTracked = "com.example.Tracked";
constexpr const char* kUntracked = "com.example.Untracked";
// Raw JSON, spliced into the request body without further quoting.
constexpr const char* kAllUnits = R"(["banner", "video", "interstitial", "rewarded"])";

// Makes a catalogue entry. The units decide which queue requests the app can be offered for, and
// tracking decides whether its ads carry an impression URL or an empty text.
PromotedApp App(std::string id, std::string name, bool tracking, std::vector<std::string> units) {
  PromotedApp app;
  app.appId = std::move(id);
  app.appName = std::move(name);
  app.appType = "game";
  app.colors = {"#000000", "#ffffff"};
  app.impressionTracking = tracking;
  app.units = std::move(units);
  return app;
}

// Builds the body by plain joining, so units must already be a JSON array and appId must need no
// escaping. The idfa value starts at offset 10 and is 36 characters long; a test that swaps the
// identifier depends on this, so keep idfa as the first field.
std::string QueueBody(const std::string& units, const std::string& appId = kAsker) {
  return R"({"idfa": "00000000-0000-0000-0000-000000000000", "idfv": "", "app_id": ")" + appId +
         R"(", "device_region": "KR", "device_language": "ko", "ad_units": )" + units + "}";
}

// A server over a catalogue of three apps, one of them the app that usually asks (it has no
// embedded square, so the only one of those belongs to the tracked app), with media files
// and host pages of its own in a temporary folder.
class HouseAdsServerTest : public ::testing::Test {
 protected:
  HouseAdsServerTest() {
    for (const char* id : {kAsker, kTracked, kUntracked}) {
      for (const char* file : {"banner_standard.png", "banner_ipad.png", "square.mp4", "portrait.mp4"}) {
        // Each file holds its own "id/file" path, so a test can tell from the body which file was
        // served.
        testsupport::WriteFile(folder.path() / "media" / id / file, std::string(id) + "/" + file);
      }
    }
    // Lies in the media folder but in no app's folder; the tests for refused paths aim at it.
    testsupport::WriteFile(folder.path() / "media" / "secret.png", "not an ad");
    for (const char* page : {"banner.html", "fullscreen.html"}) {
      testsupport::WriteFile(folder.path() / "pages" / page, std::string("<html>") + page + "</html>");
    }
  }

  // Builds the server first and the client second, since the client needs the port the server
  // ended up on. queueFailures is the number of queue requests to be answered 500 before normal
  // answers begin.
  HouseAdsServer& Start(int queueFailures = 0) {
    houseads::HouseAdsServerSettings settings;
    settings.mediaFolder = folder.path() / "media";
    settings.pagesFolder = folder.path() / "pages";
    settings.eventLogFile = folder.path() / "log" / "events.jsonl";
    settings.queueFailures = queueFailures;
    server = std::make_unique<HouseAdsServer>(
        houseads::HouseAdsCatalogue({App(kAsker, "Asker", true, {"banner", "interstitial", "rewarded"}),
                                     App(kTracked, "Tracked Game", true, {"banner", "video", "interstitial", "rewarded"}),
                                     App(kUntracked, "Untracked Game", false, {"banner", "rewarded"})}),
        settings);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    return *server;
  }

  // The result is false only when no HTTP answer arrived. A 400 or 500 still counts as true, so
  // tests check the result before they read the status.
  httplib::Result PostQueue(const std::string& body) { return client->Post("/api/queue", body, "application/json"); }

  std::string Url(const std::string& path) const { return server->baseUrl() + path; }

  // Declared first so that it is destroyed last: the client and the server go before the folder
  // with the media, pages and log they use.
  platform_test::ScopedTempDir folder;
  std::unique_ptr<HouseAdsServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(HouseAdsServerTest, AQueueRequestGetsTheOtherAppsForEachUnitAskedWithUrlsOnThisServer) {
  Start();
  const auto answer = PostQueue(QueueBody(R"(["rewarded", "banner"])"));
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200);
  EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
  const json body = json::parse(answer->body);
  EXPECT_EQ(body["app"], kAsker);
  EXPECT_EQ(body["ad_units"].size(), 2u) << "only the units asked for";

  const json& banners = body["ad_units"]["banner"];
  // Of the three apps offering banners the asking one is left out. The other two keep their
  // catalogue order, so index 0 is the tracked app and index 1 the untracked one.
  ASSERT_EQ(banners.size(), 2u) << "the asking app is never promoted to itself";
  // Comparing the whole object also fails on a field that is added or lost, not just on a changed
  // value.
  EXPECT_EQ(banners[0], json::parse(R"({"app_id": "com.example.Tracked", "app_name": "Tracked Game",
      "click_url": ")" + Url("/track/click/banner/com.example.Tracked") + R"(",
      "impression_url": ")" + Url("/track/impression/banner/com.example.Tracked") + R"(", "app_type": "game",
      "assets": {"standard": ")" + Url("/media/com.example.Tracked/banner_standard.png") + R"(",
                 "ipad": ")" + Url("/media/com.example.Tracked/banner_ipad.png") + R"("}})"));
  EXPECT_EQ(banners[1]["app_id"], kUntracked);
  EXPECT_EQ(banners[1]["impression_url"], "") << "an app without tracking leaves the impression to api/event";

  const json& rewarded = body["ad_units"]["rewarded"];
  ASSERT_EQ(rewarded.size(), 2u);
  // A rewarded ad comes as a host page plus the portrait video, while the embedded square below
  // has a video and no page.
  EXPECT_EQ(rewarded[0]["assets"], json::parse(R"({"html": ")" + Url("/pages/fullscreen.html") + R"(",
      "video": ")" + Url("/media/com.example.Tracked/portrait.mp4") + R"("})"));

  const auto square = PostQueue(QueueBody(R"(["video"])"));
  ASSERT_TRUE(square);
  // Must be a copy: the parsed document is a temporary that ends with this statement, so a
  // reference into it would dangle.
  const json squares = json::parse(square->body)["ad_units"]["video"];
  ASSERT_EQ(squares.size(), 1u) << "only the tracked app offers the embedded square";
  EXPECT_EQ(squares[0]["assets"], json::parse(R"({"video": ")" + Url("/media/com.example.Tracked/square.mp4") + R"("})"));
}

TEST_F(HouseAdsServerTest, EveryQueueRequestIsLoggedWithItsAnswerButNotTheIdentifierItself) {
  Start();
  // Three requests give three log lines: a good one, one refused because its units are a text
  // instead of a list, and one with an identifier that is not all zeros.
  ASSERT_TRUE(PostQueue(QueueBody(kAllUnits)));
  ASSERT_TRUE(PostQueue(R"({"app_id": "com.example.Asker", "ad_units": "banner"})"));
  const std::string granted = QueueBody(R"(["video"])");
  // Swaps the identifier in place: the first 10 characters end with the quote that opens the idfa
  // value, the 36 zeros and dashes fill offsets 10 to 45, and offset 46 is the closing quote.
  ASSERT_TRUE(PostQueue(granted.substr(0, 10) + "3f0c9a7e-1111-2222-3333-444455556666" + granted.substr(46)));

  const auto lines = server->eventLog().Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "queue");
  EXPECT_EQ(lines[0]["status"], 200);
  EXPECT_EQ(lines[0]["app_id"], kAsker);
  EXPECT_EQ(lines[0]["device_region"], "KR");
  EXPECT_EQ(lines[0]["device_language"], "ko");
  // The log tells only what kind of identifier came, here "zero" and for the third request "set".
  EXPECT_EQ(lines[0]["idfa"], "zero");
  EXPECT_EQ(lines[0]["ad_units"], json::parse(kAllUnits));
  // Without the asking app, banner and rewarded are each offered by both remaining apps, which
  // gives 2. Video and interstitial are offered by the tracked one alone, which gives 1.
  EXPECT_EQ(lines[0]["ads"], json::parse(R"({"banner": 2, "video": 1, "interstitial": 1, "rewarded": 2})"));
  EXPECT_EQ(lines[1]["status"], 400);
  EXPECT_NE(lines[1]["error"].get<std::string>().find("\"ad_units\""), std::string::npos);
  EXPECT_EQ(lines[2]["idfa"], "set");

  // The file holds the same lines, one JSON object each.
  std::istringstream file(testsupport::ReadFile(folder.path() / "log" / "events.jsonl"));
  std::string text;
  std::size_t index = 0;
  while (std::getline(file, text)) {
    // Guards the index below against a file with too many lines; the check after the loop catches
    // one with too few.
    ASSERT_LT(index, lines.size());
    // The log keeps its lines as ordered_json, so they are converted to the type that parse
    // returns here. Key order plays no part in the comparison.
    EXPECT_EQ(json::parse(text), json(lines[index])) << text;
    EXPECT_EQ(text.find("3f0c9a7e"), std::string::npos) << "the identifier is not written down";
    ++index;
  }
  EXPECT_EQ(index, lines.size());
}

TEST_F(HouseAdsServerTest, ABadQueueBodyIsAnsweredFourHundredWithTheReason) {
  Start();
  // "square" is not a unit name, and the reason must quote the offending value.
  const auto answer = PostQueue(R"({"app_id": "com.example.Asker", "ad_units": ["square"]})");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
  EXPECT_NE(json::parse(answer->body)["error"].get<std::string>().find("\"square\""), std::string::npos);
  // A body is kept even when its request is refused.
  EXPECT_EQ(server->QueueBodies().size(), 1u) << "kept as received";
}

TEST_F(HouseAdsServerTest, UnitsNobodyElseOffersAreAnsweredNoContent) {
  Start();
  // Only the tracked app offers video, and here it is the one asking, so no ad is left. The answer
  // is then 204 with no body instead of 200 with empty lists, and the request is still logged.
  const auto answer = PostQueue(QueueBody(R"(["video"])", kTracked));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 204);
  EXPECT_EQ(answer->body, "");
  EXPECT_EQ(server->eventLog().Lines().back()["status"], 204);
}

TEST_F(HouseAdsServerTest, TheFailuresAskedForComeFirstThenTheQueues) {
  // With 2 failures asked for, requests one and two get 500 and the third gets the normal answer.
  Start(2);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto answer = PostQueue(QueueBody(kAllUnits));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 500) << attempt;
  }
  const auto answer = PostQueue(QueueBody(kAllUnits));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  const auto lines = server->eventLog().Lines();
  // Failed requests are logged as well, so a tester can count the retries in the log.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["status"], 500);
  EXPECT_EQ(lines[1]["status"], 500);
  EXPECT_EQ(lines[2]["status"], 200);
}

TEST_F(HouseAdsServerTest, ADisplayEventIsLoggedAsAnImpressionAndABadOneIsRefused) {
  Start();
  // The placement name ends up as the unit in the log line, so "default" is expected there
  // although no app lists it as a unit.
  const std::string event = R"({"tracking_idfa": "00000000-0000-0000-0000-000000000000", "tracking_idfv": "",
      "app_id": "com.example.Asker", "event_type": "display", "placement_name": "default",
      "promoted_app_name": "Untracked Game", "promoted_app_id": "com.example.Untracked", "promoted_app_type": "game",
      "url": "u", "asset": "a"})";
  const auto answer = client->Post("/api/event", event, "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "{}");

  // Lacks both the placement and the promoted app.
  const auto bad = client->Post("/api/event", R"({"event_type": "display"})", "application/json");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  std::string stranger = event;
  // Both ids are 21 characters long. The first match is the promoted_app_id value, because the
  // promoted name "Untracked Game" lacks the "com.example." prefix.
  stranger.replace(stranger.find("com.example.Untracked"), 21, "com.example.Strangers");
  const auto unknown = client->Post("/api/event", stranger, "application/json");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 400) << "a display of an app this server never promoted";

  const auto lines = server->eventLog().Lines();
  // Just the accepted display leaves a line. The two refused ones leave none, unlike a refused
  // queue request, which is logged with its error.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "impression");
  EXPECT_EQ(lines[0]["via"], "api/event");
  EXPECT_EQ(lines[0]["unit"], "default");
  EXPECT_EQ(lines[0]["promoted_app_id"], kUntracked);
  EXPECT_EQ(lines[0]["app_id"], kAsker);
  EXPECT_EQ(lines[0]["asset"], "a");
}

TEST_F(HouseAdsServerTest, TrackingUrlsLogImpressionsAndClicksAndAClickRedirectsToTheStorePage) {
  Start();
  const auto impression = client->Get("/track/impression/interstitial/com.example.Tracked");
  ASSERT_TRUE(impression);
  EXPECT_EQ(impression->status, 200);

  // Clicks are accepted for an app without impression tracking too; the unit must be one it
  // offers, and rewarded is.
  const auto click = client->Get("/track/click/rewarded/com.example.Untracked");
  ASSERT_TRUE(click);
  // The httplib client does not follow redirects unless told to, so the test sees the 302 itself
  // and never contacts the store.
  EXPECT_EQ(click->status, 302);
  EXPECT_EQ(click->get_header_value("Location"), "https://play.google.com/store/apps/details?id=com.example.Untracked");

  const auto lines = server->eventLog().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "impression");
  EXPECT_EQ(lines[0]["via"], "impression_url");
  EXPECT_EQ(lines[0]["unit"], "interstitial");
  EXPECT_EQ(lines[0]["promoted_app_id"], kTracked);
  EXPECT_EQ(lines[1]["event"], "click");
  EXPECT_EQ(lines[1]["unit"], "rewarded");
  EXPECT_EQ(lines[1]["location"], "https://play.google.com/store/apps/details?id=com.example.Untracked");
}

// Joins the fixture with a path parameter, so the test body has both Start() and GetParam().
class HouseAdsServerUnknownTracking : public HouseAdsServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HouseAdsServerUnknownTracking, IsNotFoundAndNotLogged) {
  Start();
  const auto answer = client->Get(GetParam());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 404);
  EXPECT_TRUE(server->eventLog().Lines().empty());
}

// Each path breaks one thing: an app that is not in the catalogue, a unit the app does not offer,
// a unit that does not exist, and an extra segment after a valid path. The tests are numbered
// Path0, Path1 and so on, because slashes and dots are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(Paths, HouseAdsServerUnknownTracking,
                         ::testing::Values("/track/click/banner/com.example.Nobody",
                                           "/track/click/video/com.example.Untracked",
                                           "/track/impression/popup/com.example.Tracked",
                                           "/track/impression/banner/com.example.Tracked/extra"),
                         [](const auto& info) { return "Path" + std::to_string(info.index); });

TEST_F(HouseAdsServerTest, MediaAndHostPagesAreServedWithTheirTypes) {
  Start();
  const auto picture = client->Get("/media/com.example.Tracked/banner_ipad.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, "com.example.Tracked/banner_ipad.png");
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  const auto video = client->Get("/media/com.example.Untracked/portrait.mp4");
  ASSERT_TRUE(video);
  EXPECT_EQ(video->status, 200);
  EXPECT_EQ(video->get_header_value("Content-Type"), "video/mp4");

  const auto page = client->Get("/pages/fullscreen.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, "<html>fullscreen.html</html>");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // The pages folder is reachable under /test/ as well as under /pages/.
  const auto container = client->Get("/test/banner.html");
  ASSERT_TRUE(container);
  EXPECT_EQ(container->body, "<html>banner.html</html>");
}

// Same arrangement as above, for paths that must not lead to a file.
class HouseAdsServerOtherFile : public HouseAdsServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HouseAdsServerOtherFile, IsNotFound) {
  Start();
  const auto answer = client->Get(GetParam());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 404) << answer->body;
}

// Covers unknown apps and files, a page that is not a host page, the root, and ways of leaving an
// app's folder, both with plain dots and with %2e, which decodes to a dot. Several of these, such
// as /media/secret.png and /pages/../media/secret.png, lead to a file that exists on disk, so
// there the 404 comes from the server's refusal and not from a missing file.
INSTANTIATE_TEST_SUITE_P(Paths, HouseAdsServerOtherFile,
                         ::testing::Values("/media/com.example.Nobody/banner_ipad.png",
                                           "/media/com.example.Tracked/other.png", "/media/../secret.png",
                                           "/media/com.example.Tracked/../../media/secret.png",
                                           "/media/%2e%2e/secret.png", "/media/secret.png",
                                           "/pages/index.html", "/pages/../media/secret.png", "/"),
                         [](const auto& info) { return "Path" + std::to_string(info.index); });

TEST_F(HouseAdsServerTest, AnOversizedBodyIsRefusedUnread) {
  Start();
  // One byte over the limit. The body must not reach the queue handling, so no body is kept.
  const auto answer = PostQueue(std::string(HouseAdsServer::kMaxBodyBytes + 1, ' '));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 413);
  EXPECT_TRUE(server->QueueBodies().empty());
}

TEST_F(HouseAdsServerTest, ItListensOnOneLoopbackAddressOnlyAndATakenPortIsAnError) {
  Start();
  httplib::Client other("127.0.0.2", server->port());
  // Keeps the test short if the connection attempt hangs instead of being refused at once.
  other.set_connection_timeout(1);
  EXPECT_FALSE(other.Get("/pages/banner.html")) << "bound to 127.0.0.1, not to every address";

  houseads::HouseAdsServerSettings taken;
  // The port of the running server, so the bind must fail. The constructor itself has to throw,
  // with the address and port in the message, instead of leaving an object that serves nothing.
  taken.port = server->port();
  try {
    HouseAdsServer second(houseads::HouseAdsCatalogue({App(kTracked, "T", true, {"banner"})}), taken);
    FAIL() << "a second server on a taken port";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("cannot listen on 127.0.0.1:" + std::to_string(server->port())),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
