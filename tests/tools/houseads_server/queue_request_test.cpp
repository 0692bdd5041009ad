/*
 * Feeds JSON texts straight to the two body parsers, for queue requests and for display events,
 * with no server involved. One test for each parser takes a complete body and checks the fields it
 * yields. The parameterised tests pass one bad body at a time and expect no value, plus an error
 * text that contains a given fragment.
 */
#include "tools/houseads_server/queue_request.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/houseads_server/display_event.h"

namespace {

// A null text (idfv) and a missing one (device_language) both come out as an empty string, and the
// units keep the order in which they were asked.
TEST(HouseAdsQueueRequest, TheGamesBodyParsesWithNullAndMissingTexts) {
  const auto parsed = houseads::ParseQueueRequest(
      R"({"idfa": "00000000-0000-0000-0000-000000000000", "idfv": null, "app_id": "com.StudioPennow.Marudo3D",
          "device_region": "KR", "ad_units": ["rewarded", "banner"]})");
  ASSERT_TRUE(parsed.request) << parsed.error;
  EXPECT_EQ(parsed.request->idfa, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(parsed.request->idfv, "");
  EXPECT_EQ(parsed.request->appId, "com.StudioPennow.Marudo3D");
  EXPECT_EQ(parsed.request->deviceRegion, "KR");
  EXPECT_EQ(parsed.request->deviceLanguage, "");
  EXPECT_EQ(parsed.request->adUnits, (std::vector<std::string>{"rewarded", "banner"}));
}

// One bad body: the name becomes part of the test's name, and the fault is a fragment the error
// text must contain, not the whole message. The body is a std::string because one case is put
// together at run time.
struct BadBody {
  const char* name;
  std::string body;
  const char* fault;
};

class HouseAdsBadQueueBody : public ::testing::TestWithParam<BadBody> {};

TEST_P(HouseAdsBadQueueBody, IsABadRequestWithItsReason) {
  // Both sides matter: no request may come back along with an error, and the error must tell the
  // sender which part was wrong.
  const auto parsed = houseads::ParseQueueRequest(GetParam().body);
  EXPECT_FALSE(parsed.request);
  EXPECT_NE(parsed.error.find(GetParam().fault), std::string::npos) << parsed.error;
}

// Each body has a different fault. HugeIdfa uses 300 characters against a limit of 256. FiveUnits
// also repeats "banner" but must report the count, so the length of the list has to be judged
// before repeats are. NumberUnit expects the offending value itself, 1, in the message.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HouseAdsBadQueueBody,
    ::testing::Values(
        BadBody{"Empty", "", "not JSON"}, BadBody{"Truncated", R"({"app_id": "a.b", "ad_units": ["banner")", "not JSON"},
        BadBody{"Array", R"(["banner"])", "JSON object"},
        BadBody{"NoAppId", R"({"ad_units": ["banner"]})", "\"app_id\" is missing"},
        BadBody{"NumericAppId", R"({"app_id": 5, "ad_units": ["banner"]})", "\"app_id\" must be a text"},
        BadBody{"HugeIdfa", R"({"idfa": ")" + std::string(300, 'f') + R"(", "app_id": "a.b", "ad_units": ["banner"]})",
                "longer than 256"},
        BadBody{"NoUnits", R"({"app_id": "a.b"})", "\"ad_units\" must be a list"},
        BadBody{"UnitsAsText", R"({"app_id": "a.b", "ad_units": "banner"})", "\"ad_units\" must be a list"},
        BadBody{"EmptyUnits", R"({"app_id": "a.b", "ad_units": []})", "one to four"},
        BadBody{"FiveUnits", R"({"app_id": "a.b", "ad_units": ["banner", "video", "interstitial", "rewarded", "banner"]})",
                "one to four"},
        BadBody{"UnknownUnit", R"({"app_id": "a.b", "ad_units": ["square"]})", "\"square\""},
        BadBody{"NumberUnit", R"({"app_id": "a.b", "ad_units": [1]})", "holds 1"},
        BadBody{"RepeatedUnit", R"({"app_id": "a.b", "ad_units": ["video", "video"]})", "twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// The placement "default" is accepted here although it is not a unit a queue request can ask for,
// and a null identifier becomes an empty text.
TEST(HouseAdsDisplayEvent, TheGamesBodyParses) {
  const auto parsed = houseads::ParseDisplayEvent(
      R"({"tracking_idfa": "x", "tracking_idfv": null, "app_id": "com.StudioPennow.Marudo3D", "event_type": "display",
          "placement_name": "default", "promoted_app_name": "Glass Hop", "promoted_app_id": "com.StudioPennow.GlassHop",
          "promoted_app_type": "game", "url": "http://127.0.0.1/track", "asset": "http://127.0.0.1/a.mp4"})");
  ASSERT_TRUE(parsed.event) << parsed.error;
  EXPECT_EQ(parsed.event->placementName, "default");
  EXPECT_EQ(parsed.event->promotedAppId, "com.StudioPennow.GlassHop");
  EXPECT_EQ(parsed.event->promotedAppName, "Glass Hop");
  EXPECT_EQ(parsed.event->asset, "http://127.0.0.1/a.mp4");
  EXPECT_EQ(parsed.event->trackingIdfv, "");
}

// Shares BadBody with the queue tests, since the name, body and expected fragment mean the same
// here.
class HouseAdsBadDisplayEvent : public ::testing::TestWithParam<BadBody> {};

TEST_P(HouseAdsBadDisplayEvent, IsABadRequestWithItsReason) {
  const auto parsed = houseads::ParseDisplayEvent(GetParam().body);
  EXPECT_FALSE(parsed.event);
  EXPECT_NE(parsed.error.find(GetParam().fault), std::string::npos) << parsed.error;
}

// A bare word that is not JSON gets the same message as JSON that is not an object. "video" is a
// valid queue unit but not a valid placement. The last case shows that an optional field may be
// absent but not of a wrong type.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HouseAdsBadDisplayEvent,
    ::testing::Values(
        BadBody{"NotJson", "display", "JSON object"},
        BadBody{"OtherEvent", R"({"event_type": "click", "placement_name": "banner", "promoted_app_id": "a.b"})",
                "\"event_type\""},
        BadBody{"VideoPlacement", R"({"event_type": "display", "placement_name": "video", "promoted_app_id": "a.b"})",
                "\"placement_name\""},
        BadBody{"NoPromotedApp", R"({"event_type": "display", "placement_name": "banner"})", "\"promoted_app_id\""},
        BadBody{"ObjectUrl",
                R"({"event_type": "display", "placement_name": "banner", "promoted_app_id": "a.b", "url": {}})",
                "\"url\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
