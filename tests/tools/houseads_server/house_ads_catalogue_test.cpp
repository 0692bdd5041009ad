/*
 * Checks how the house ads catalogue is read, from single app texts through ParseApp to whole
 * folders through Load, and which package names it accepts. Refusals are expected as
 * CatalogueError, and most checks also look for the part of the message that tells the user what
 * to mend. One valid app text serves both the field test and the folder test, where writing it to
 * two files produces the duplicate.
 */
#include "tools/houseads_server/house_ads_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/platform/scoped_temp_dir.h"
#include "tests/support/test_files.h"

namespace {

using houseads::CatalogueError;
using houseads::HouseAdsCatalogue;

// Valid in every field, with "banner" listed twice on purpose so the parse has a repeat to remove.
constexpr const char* kGoodApp = R"({"app_id": "com.example.Game", "app_name": "Game", "app_type": "game",
  "colors": ["#112233", "#aabbcc"], "tagline": "Play.", "impression_tracking": false,
  "units": ["banner", "rewarded", "banner"]})";

TEST(HouseAdsCatalogue, TheShippedCatalogueLoadsWithTrackedAndUntrackedApps) {
  const HouseAdsCatalogue catalogue = HouseAdsCatalogue::Load(HOUSEADS_CATALOGUE_DIR);
  // Stops the test here when nothing loaded, since each any_of below would fail on an empty list
  // and hide the real cause.
  ASSERT_FALSE(catalogue.apps().empty());
  const auto& apps = catalogue.apps();
  // Both impression paths of the game get exercised: tracking URLs and "api/event".
  EXPECT_TRUE(std::any_of(apps.begin(), apps.end(), [](const auto& app) { return app.impressionTracking; }));
  EXPECT_TRUE(std::any_of(apps.begin(), apps.end(), [](const auto& app) { return !app.impressionTracking; }));
  // Each ad unit in the wire list needs at least one app offering it; a unit added there without
  // an app in the shipped folder fails here by name.
  for (const char* unit : houseads::kWireAdUnits) {
    EXPECT_TRUE(std::any_of(apps.begin(), apps.end(), [&](const auto& app) { return app.Offers(unit); }))
        << "no app offers " << unit;
  }
  // An unknown id is an ordinary result, a null pointer, and not an error.
  EXPECT_EQ(catalogue.Find("com.example.Missing"), nullptr);
}

TEST(HouseAdsCatalogue, AnAppFileReadsEveryFieldAndKeepsEachUnitOnce) {
  const houseads::PromotedApp app = HouseAdsCatalogue::ParseApp(kGoodApp, "good.json");
  EXPECT_EQ(app.appId, "com.example.Game");
  EXPECT_EQ(app.appName, "Game");
  EXPECT_EQ(app.appType, "game");
  EXPECT_EQ(app.colors, (std::vector<std::string>{"#112233", "#aabbcc"}));
  EXPECT_EQ(app.tagline, "Play.");
  EXPECT_FALSE(app.impressionTracking);
  // Three entries in the text give two units, in the order of their first appearance.
  EXPECT_EQ(app.units, (std::vector<std::string>{"banner", "rewarded"}));
}

// One refused text: name becomes the test's suffix, so it must be made of letters and digits, and
// fault must occur word for word in the message.
struct BrokenApp {
  const char* name;
  const char* json;
  const char* fault;  // part of the error message
};

class HouseAdsCatalogueBrokenApp : public ::testing::TestWithParam<BrokenApp> {};

// Both searches matter: the file name tells which app to open, and the fault shows that the text
// was refused for the intended reason and not for another one.
TEST_P(HouseAdsCatalogueBrokenApp, IsRefusedNamingTheFileAndTheFault) {
  try {
    HouseAdsCatalogue::ParseApp(GetParam().json, "apps/broken.json");
    // Reached only when ParseApp did not throw. An exception of another type is not caught here,
    // and GoogleTest reports it as a failure.
    FAIL() << "accepted " << GetParam().json;
  } catch (const CatalogueError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("apps/broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
  }
}

// The first two texts fail before any field is read. Each later one breaks a single field and
// keeps the other required ones valid, so the expected fault is the only one to report; a new case
// should do the same.
INSTANTIATE_TEST_SUITE_P(
    Files, HouseAdsCatalogueBrokenApp,
    ::testing::Values(
        BrokenApp{"NotJson", "{", "not JSON"}, BrokenApp{"NotAnObject", "[]", "one JSON object"},
        BrokenApp{"NoAppId", R"({"app_name": "G", "app_type": "g", "colors": ["#000000", "#ffffff"], "units": ["banner"]})",
                  "\"app_id\" is missing"},
        BrokenApp{"PathInAppId",
                  R"({"app_id": "../etc", "app_name": "G", "app_type": "g", "colors": ["#000000", "#ffffff"], "units": ["banner"]})",
                  "not a package name"},
        BrokenApp{"NumberName",
                  R"({"app_id": "a.b", "app_name": 7, "app_type": "g", "colors": ["#000000", "#ffffff"], "units": ["banner"]})",
                  "\"app_name\" must be a text"},
        BrokenApp{"ControlCharacter",
                  R"({"app_id": "a.b", "app_name": "G\u0007", "app_type": "g", "colors": ["#000000", "#ffffff"], "units": ["banner"]})",
                  "control character"},
        BrokenApp{"OneColour", R"({"app_id": "a.b", "app_name": "G", "app_type": "g", "colors": ["#000000"], "units": ["banner"]})",
                  "\"colors\""},
        BrokenApp{"NamedColour",
                  R"({"app_id": "a.b", "app_name": "G", "app_type": "g", "colors": ["red", "#ffffff"], "units": ["banner"]})",
                  "\"colors\""},
        BrokenApp{"TrackingAsText",
                  R"({"app_id": "a.b", "app_name": "G", "app_type": "g", "colors": ["#000000", "#ffffff"], "impression_tracking": "yes", "units": ["banner"]})",
                  "impression_tracking"},
        BrokenApp{"NoUnits", R"({"app_id": "a.b", "app_name": "G", "app_type": "g", "colors": ["#000000", "#ffffff"], "units": []})",
                  "\"units\""},
        BrokenApp{"UnknownUnit",
                  R"({"app_id": "a.b", "app_name": "G", "app_type": "g", "colors": ["#000000", "#ffffff"], "units": ["popup"]})",
                  "\"popup\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The steps share one folder and build on each other, so their order matters: empty, then one app
// beside a stray text file, then a second file with the same app id.
TEST(HouseAdsCatalogue, AFolderWithTwoFilesForOneAppOrNoAppIsRefused) {
  platform_test::ScopedTempDir folder;
  EXPECT_THROW(HouseAdsCatalogue::Load(folder.path()), CatalogueError) << "empty";
  EXPECT_THROW(HouseAdsCatalogue::Load(folder.path() / "missing"), CatalogueError) << "not a folder";
  testsupport::WriteFile(folder.path() / "a.json", kGoodApp);
  testsupport::WriteFile(folder.path() / "notes.txt", "not an app");
  // The text in notes.txt is not JSON, so reading it as an app would throw instead of giving one
  // app.
  EXPECT_EQ(HouseAdsCatalogue::Load(folder.path()).apps().size(), 1u) << "only *.json files are apps";
  testsupport::WriteFile(folder.path() / "b.json", kGoodApp);
  try {
    HouseAdsCatalogue::Load(folder.path());
    FAIL() << "a duplicate app id was accepted";
  } catch (const CatalogueError& error) {
    // The message must name the repeated id, since the type alone would also fit the empty and
    // missing folder cases above.
    EXPECT_NE(std::string(error.what()).find("com.example.Game appears twice"), std::string::npos) << error.what();
  }
}

class HouseAdsPackageName : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(HouseAdsPackageName, IsAcceptedOnlyInTheStoresForm) {
  EXPECT_EQ(HouseAdsCatalogue::IsPackageName(GetParam().first), GetParam().second) << GetParam().first;
}

// Accepted names have at least two parts joined by dots. Refused are a single part, an empty part
// at the start, middle or end, a part starting with a digit, and a slash or space. Tests are named
// by index because these texts hold characters that test names may not: "com.1game" runs as Name7.
INSTANTIATE_TEST_SUITE_P(Names, HouseAdsPackageName,
                         ::testing::Values(std::pair{"com.StudioPennow.Marudo3D", true}, std::pair{"a.b", true},
                                           std::pair{"a_1.b_2", true}, std::pair{"single", false},
                                           std::pair{"com..game", false}, std::pair{".com.game", false},
                                           std::pair{"com.game.", false}, std::pair{"com.1game", false},
                                           std::pair{"com/game.x", false}, std::pair{"com.game x", false},
                                           std::pair{"..", false}, std::pair{"", false}),
                         [](const auto& info) { return "Name" + std::to_string(info.index); });

}  // namespace
