/*
 * Checks how the device settings file becomes the device that the engine reports. A test writes
 * text to the file in the world's data directory, reloads, and reads the current settings together
 * with the log. A bad value loses only its own key, while a file that cannot be used as a whole
 * gives the default device. When a usable file has no advertising identifier, one is generated and
 * written into it, so many tests compare the file's text too. Settings are held for the whole
 * process, which is why each change to the file is followed by a reload.
 */
#include "engine/platform/device/device_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <nlohmann/json.hpp>

#include "tests/support/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line breaks and byte order marks as they are on disk. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks at entries of error level only, so a fault that is logged as a warning does not satisfy
// it.
bool ErrorMentions(const testsupport::LogCapture& log, const std::string& part) {
  for (const std::string& message : log.Messages(LogType::Error)) {
    if (message.find(part) != std::string::npos) return true;
  }
  return false;
}

class DeviceSettingsTest : public ::testing::Test {
 protected:
  // Drops what an earlier test left in the process-wide settings; the world member already exists,
  // so its data directory is the one in use.
  void SetUp() override { DeviceSettings::Reload(); }
  void TearDown() override { DeviceSettings::Reload(); }

  void Write(const std::string& text) {
    // Binary mode matters because tests compare the file byte for byte. The temporary stream
    // closes at the end of the statement, before the reload.
    std::ofstream(path(), std::ios::binary | std::ios::trunc) << text;
    DeviceSettings::Reload();
  }
  fs::path path() const { return world.dataDirectory() / "device_settings.json"; }

  testsupport::TestWorld world{{.dataDirectory = true}};
};

TEST_F(DeviceSettingsTest, WithoutAFileTheDeviceIsADefaultPhoneWithAnIdentifierThatLastsAcrossRuns) {
  // Taken as a copy, so the first identifier is still there to compare after the reload.
  const DeviceSettings settings = DeviceSettings::Current();
  EXPECT_FALSE(settings.locale);
  EXPECT_TRUE(settings.installedPackages.empty());
  EXPECT_FALSE(settings.limitAdTracking);
  EXPECT_TRUE(settings.advertisingIdSupported);
  EXPECT_TRUE(settings.googleServicesAvailable);
  EXPECT_FALSE(settings.isoCountry);
  EXPECT_FLOAT_EQ(settings.xdpi, 440.0f);
  EXPECT_FLOAT_EQ(settings.ydpi, 440.0f);
  EXPECT_FALSE(settings.widthPixels);
  EXPECT_TRUE(settings.systemProperties.empty());
  // The pattern is a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or
  // b. regex_match must cover the whole string, so extra characters fail.
  EXPECT_TRUE(std::regex_match(settings.advertisingId,
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << settings.advertisingId;
  EXPECT_TRUE(world.log().Messages(LogType::Error).empty());

  // Reading the settings has created the file. After the reload the identifier can only match if
  // it came back from disk.
  ASSERT_TRUE(fs::exists(path()));
  DeviceSettings::Reload();
  EXPECT_EQ(DeviceSettings::Current().advertisingId, settings.advertisingId);
}

TEST_F(DeviceSettingsTest, EveryKeyOfTheFileActsAsAnotherDevice) {
  // The values differ from the defaults, so a key that is not read shows up. Three are in the
  // wrong case on purpose: PT becomes pt, br becomes BR and bra becomes BRA.
  Write(R"({
    "locale": {"language": "PT", "country": "br"},
    "installedPackages": ["com.facebook.katana", "com.example.game"],
    "limitAdTracking": true,
    "advertisingId": "00000000-0000-0000-0000-000000000000",
    "advertisingIdSupported": false,
    "googleServicesAvailable": false,
    "isoCountry": "bra",
    "display": {"xdpi": 264, "ydpi": 263.5, "widthPixels": 1536, "heightPixels": 2048},
    "systemProperties": {"ro.product.model": "Tablet"},
    "privacyPopupAutoAcceptFrames": 3
  })");
  const DeviceSettings settings = DeviceSettings::Current();
  EXPECT_EQ(settings.locale, (DeviceLocale{"pt", "BR"}));
  EXPECT_EQ(settings.installedPackages, (std::vector<std::string>{"com.facebook.katana", "com.example.game"}));
  EXPECT_TRUE(settings.limitAdTracking);
  EXPECT_EQ(settings.advertisingId, "00000000-0000-0000-0000-000000000000");
  EXPECT_FALSE(settings.advertisingIdSupported);
  EXPECT_FALSE(settings.googleServicesAvailable);
  EXPECT_EQ(settings.isoCountry, "BRA");
  EXPECT_FLOAT_EQ(settings.xdpi, 264.0f);
  EXPECT_FLOAT_EQ(settings.ydpi, 263.5f);
  EXPECT_EQ(settings.widthPixels, 1536);
  EXPECT_EQ(settings.heightPixels, 2048);
  EXPECT_EQ(settings.systemProperties.at("ro.product.model"), "Tablet");
  EXPECT_EQ(settings.privacyPopupAutoAcceptFrames, 3);
  // Checks entries of all levels, so a warning about a known key would fail here too.
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(DeviceSettingsTest, AFileThatIsNotAJsonObjectLogsAnErrorAndLeavesTheDefaultDevice) {
  // The texts are an object cut short, valid JSON of the wrong type, an empty file and plain
  // words. Two of them mention limitAdTracking as true, which must not take effect.
  for (const std::string text : {"{\"limitAdTracking\": true,", "[1, 2]", "", "limitAdTracking: true"}) {
    SCOPED_TRACE(text);
    // Without this, an error from the previous text would satisfy the check for this one.
    world.log().Clear();
    Write(text);
    const DeviceSettings settings = DeviceSettings::Current();
    EXPECT_FALSE(settings.limitAdTracking);
    EXPECT_TRUE(settings.advertisingIdSupported);
    // The device still gets an identifier, but it is not written to the file, as the text
    // comparison below shows.
    EXPECT_FALSE(settings.advertisingId.empty());
    EXPECT_TRUE(ErrorMentions(world.log(), path().string()));
    EXPECT_EQ(ReadFile(path()), text);  // the tester's text is theirs to fix
  }
}

TEST_F(DeviceSettingsTest, AKeyWithAWrongValueLogsItsNameAndKeepsItsDefaultOnly) {
  struct Case {
    const char* json;
    // The quotes are part of the search text: 'locale' with its closing quote does not match a
    // message about 'locale.language'.
    const char* key;
  };
  // Nothing is converted: 0 is not false, true is not a frame count and 12.5 is not a pixel count.
  // The display text appears twice because both of its faults must be reported, and each row looks
  // for one.
  const Case cases[] = {
      {R"("limitAdTracking": "yes")", "'limitAdTracking'"},
      {R"("advertisingIdSupported": 0)", "'advertisingIdSupported'"},
      {R"("locale": {"language": "p", "country": "BR"})", "'locale.language'"},
      {R"("locale": "pt-BR")", "'locale'"},
      {R"("installedPackages": "com.facebook.katana")", "'installedPackages'"},
      {R"("display": {"xdpi": -3, "widthPixels": 12.5})", "'display.xdpi'"},
      {R"("display": {"xdpi": -3, "widthPixels": 12.5})", "'display.widthPixels'"},
      {R"("isoCountry": 76)", "'isoCountry'"},
      {R"("systemProperties": {"ro.debuggable": 1})", "'systemProperties.ro.debuggable'"},
      {R"("privacyPopupAutoAcceptFrames": -1)", "'privacyPopupAutoAcceptFrames'"},
      {R"("privacyPopupAutoAcceptFrames": true)", "'privacyPopupAutoAcceptFrames'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    world.log().Clear();
    // The first row becomes {"limitAdTracking": "yes", "googleServicesAvailable": false}, a valid
    // object with one bad and one good member.
    Write(std::string("{") + c.json + R"(, "googleServicesAvailable": false})");
    const DeviceSettings settings = DeviceSettings::Current();
    EXPECT_TRUE(ErrorMentions(world.log(), c.key));
    EXPECT_FALSE(settings.googleServicesAvailable);  // the valid key next to it still counts
    // The same list of defaults serves all rows, since each row spoils only keys from this list.
    EXPECT_FALSE(settings.limitAdTracking);
    EXPECT_TRUE(settings.advertisingIdSupported);
    EXPECT_FALSE(settings.locale);
    EXPECT_TRUE(settings.installedPackages.empty());
    EXPECT_FLOAT_EQ(settings.xdpi, 440.0f);
    EXPECT_FALSE(settings.widthPixels);
    EXPECT_FALSE(settings.isoCountry);
    EXPECT_TRUE(settings.systemProperties.empty());
    EXPECT_FALSE(settings.privacyPopupAutoAcceptFrames);
  }
}

TEST_F(DeviceSettingsTest, AMisspelledKeyIsReportedAsAWarning) {
  Write(R"({"limitAdTraking": true, "display": {"dpi": 300}})");
  EXPECT_FALSE(DeviceSettings::Current().limitAdTracking);
  int unknown = 0;
  for (const std::string& message : world.log().Messages(LogType::Warning)) {
    // The condition adds 1 for a message that names either key. One message naming both would
    // count once, so each key needs its own warning.
    unknown += message.find("'limitAdTraking'") != std::string::npos || message.find("'display.dpi'") != std::string::npos;
  }
  EXPECT_EQ(unknown, 2);
}

TEST_F(DeviceSettingsTest, AnIdentifierIsAddedToATestersFileWithoutLosingTheirKeys) {
  Write(R"({"installedPackages": ["com.facebook.lite"], "limitAdTracking": true})");
  const DeviceSettings first = DeviceSettings::Current();
  // Parsing the file again proves that it is still valid JSON after the identifier was put in.
  const nlohmann::json written = nlohmann::json::parse(ReadFile(path()));
  EXPECT_EQ(written.at("advertisingId"), first.advertisingId);
  EXPECT_EQ(written.at("installedPackages"), nlohmann::json::array({"com.facebook.lite"}));
  EXPECT_EQ(written.at("limitAdTracking"), true);

  DeviceSettings::Reload();
  EXPECT_EQ(DeviceSettings::Current().advertisingId, first.advertisingId);
  EXPECT_TRUE(DeviceSettings::Current().limitAdTracking);
}

// An empty identifier differs from an absent one: it is an answer, so none is generated and the
// file stays as written.
TEST_F(DeviceSettingsTest, AnEmptyIdentifierInTheFileIsKeptAsTheDevicesAnswer) {
  Write(R"({"advertisingId": ""})");
  EXPECT_EQ(DeviceSettings::Current().advertisingId, "");
  EXPECT_EQ(ReadFile(path()), R"({"advertisingId": ""})");
}

TEST_F(DeviceSettingsTest, WritingTheIdentifierKeepsTheRestOfTheFileAsTheTesterWroteIt) {
  // Comments and uneven spacing would be lost if the file were parsed and written out again, so
  // the identifier has to be inserted into the text itself.
  const std::string original =
      "// Pixel 7 in Brazil, for the consent tests\n"
      "{\n"
      "    \"locale\": {\"language\": \"pt\", \"country\": \"BR\"},  // pt-BR\n"
      "    /* no packages yet */\n"
      "    \"display\": {\"xdpi\": 416,   \"ydpi\": 416}\n"
      "}\n";
  Write(original);

  const DeviceSettings settings = DeviceSettings::Current();

  // The expected text is the original up to its first brace, then the new member with the
  // four-space indent of its neighbours and a comma, then everything that followed the brace.
  const std::string expected = "// Pixel 7 in Brazil, for the consent tests\n{\n    \"advertisingId\": \"" +
                               settings.advertisingId + "\"," + original.substr(original.find("{") + 1);
  EXPECT_EQ(ReadFile(path()), expected);
  EXPECT_EQ(settings.locale, (DeviceLocale{"pt", "BR"}));
  EXPECT_TRUE(world.log().entries().empty());
  DeviceSettings::Reload();
  EXPECT_EQ(DeviceSettings::Current().advertisingId, settings.advertisingId);
  // The second read finds the identifier and must not insert another.
  EXPECT_EQ(ReadFile(path()), expected);
}

struct EditRow {
  const char* name;
  const char* text;
  const char* expected;  // with ID for the identifier; null: no edit
};

// Needs no world or file, because WithAdvertisingId takes a text and returns the edited text.
class DeviceSettingsEditTest : public ::testing::TestWithParam<EditRow> {};

TEST_P(DeviceSettingsEditTest, AddsOnlyTheIdentifiersMember) {
  const EditRow& row = GetParam();
  const auto edited = DeviceSettings::WithAdvertisingId(row.text, "ID");
  if (row.expected == nullptr) {
    // The message is built only when the check fails, and then the optional holds a value, so the
    // dereference is valid.
    EXPECT_FALSE(edited) << *edited;
    return;
  }
  ASSERT_TRUE(edited);
  EXPECT_EQ(*edited, row.expected);
}

// The member goes in first, right after the brace, so a comma is needed only if another member
// follows. It copies the line break and indent it finds: a tab stays a tab, and CRLF stays CRLF. A
// comment on the brace's line stays there, after the new member. Text that has the key already,
// even with a wrong type, or is not a JSON object gives no edit.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DeviceSettingsEditTest,
    ::testing::Values(EditRow{"Inline", R"({"a": 1})", R"({"advertisingId": "ID", "a": 1})"},
                      EditRow{"InlineWithSpace", R"({ "a": 1 })", R"({"advertisingId": "ID", "a": 1 })"},
                      EditRow{"Empty", "{}", R"({"advertisingId": "ID"})"},
                      EditRow{"EmptyOnTwoLines", "{\n}\n", "{\n  \"advertisingId\": \"ID\"\n}\n"},
                      EditRow{"TabIndented", "{\n\t\"a\": 1\n}", "{\n\t\"advertisingId\": \"ID\",\n\t\"a\": 1\n}"},
                      EditRow{"WindowsLineBreaks", "{\r\n  \"a\": 1\r\n}", "{\r\n  \"advertisingId\": \"ID\",\r\n  \"a\": 1\r\n}"},
                      EditRow{"CommentRightAfterTheBrace", "{ // note\n  \"a\": 1}",
                              "{\"advertisingId\": \"ID\", // note\n  \"a\": 1}"},
                      EditRow{"OnlyACommentInside", "{ /* none */ }", R"({"advertisingId": "ID" /* none */ })"},
                      EditRow{"ByteOrderMark", "\xEF\xBB\xBF{\"a\": 1}", "\xEF\xBB\xBF{\"advertisingId\": \"ID\", \"a\": 1}"},
                      EditRow{"AlreadyHasOne", R"({"advertisingId": 5})", nullptr},
                      EditRow{"NotAnObject", "[1]", nullptr},
                      EditRow{"NotJson", "{\"a\": ", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeRow {
  const char* name;
  // A std::string rather than a pointer, since some rows are put together at run time.
  std::string json;  // one member
  const char* key;   // named in the error
};

class DeviceSettingsRangeTest : public DeviceSettingsTest, public ::testing::WithParamInterface<RangeRow> {};

TEST_P(DeviceSettingsRangeTest, AValueOutOfRangeIsNamedAndKeepsItsDefault) {
  const RangeRow& row = GetParam();
  Write("{" + row.json + R"(, "googleServicesAvailable": false})");

  const DeviceSettings settings = DeviceSettings::Current();

  EXPECT_TRUE(ErrorMentions(world.log(), std::string("'") + row.key + "'"));
  EXPECT_FALSE(settings.googleServicesAvailable);
  // These defaults hold for all rows, whichever key was out of range.
  EXPECT_FLOAT_EQ(settings.xdpi, 440.0f);
  EXPECT_TRUE(std::isfinite(settings.ydpi));
  EXPECT_FALSE(settings.isoCountry);
  EXPECT_TRUE(settings.systemProperties.empty());
  // The 300-letter identifier must not get through, yet the device may not end up without one.
  EXPECT_LE(settings.advertisingId.size(), 256u);
  EXPECT_FALSE(settings.advertisingId.empty());
  for (const auto& package : settings.installedPackages) EXPECT_LE(package.size(), 256u);
}

// ManyPackages(3) gives ["p0","p1","p2"]; the comma comes before each name but the first, and a
// count of 0 gives [].
std::string ManyPackages(int count) {
  std::string list = "[";
  for (int i = 0; i < count; ++i) list += (i ? ",\"p" : "\"p") + std::to_string(i) + "\"";
  return list + "]";
}

// 1e300 fits a double but not a float, whose largest value is about 3.4e38, so narrowing it would
// give infinity. 20000 is finite and has to be caught by a bound. The 1001 names are short, so
// only their number can be at fault.
INSTANTIATE_TEST_SUITE_P(
    Fields, DeviceSettingsRangeTest,
    ::testing::Values(
        RangeRow{"DpiThatWouldBeInfinite", R"("display": {"xdpi": 1e300})", "display.xdpi"},
        RangeRow{"DpiBeyondAnyScreen", R"("display": {"xdpi": 20000})", "display.xdpi"},
        RangeRow{"LongAdvertisingId", R"("advertisingId": ")" + std::string(300, 'a') + "\"", "advertisingId"},
        RangeRow{"LongPackageName", R"("installedPackages": [")" + std::string(300, 'p') + "\"]", "installedPackages"},
        RangeRow{"TooManyPackages", R"("installedPackages": )" + ManyPackages(1001), "installedPackages"},
        RangeRow{"LongSystemProperty", R"("systemProperties": {"ro.x": ")" + std::string(300, 'v') + "\"}",
                 "systemProperties.ro.x"},
        RangeRow{"IsoCountryOfSixLetters", R"("isoCountry": "BRAZIL")", "isoCountry"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FileFaultRow {
  const char* name;
  std::string text;
  const char* fault;
};

class DeviceSettingsFileFaultTest : public DeviceSettingsTest, public ::testing::WithParamInterface<FileFaultRow> {};

TEST_P(DeviceSettingsFileFaultTest, TheWholeFileIsRefusedWithTheRealFault) {
  Write(GetParam().text);
  const DeviceSettings settings = DeviceSettings::Current();
  // The file's true is a valid value, but here the whole file is refused, unlike the range tests
  // where good neighbours count.
  EXPECT_FALSE(settings.limitAdTracking);
  EXPECT_TRUE(ErrorMentions(world.log(), GetParam().fault));
  EXPECT_EQ(ReadFile(path()), GetParam().text);
}

// 1e400 is beyond the largest double, about 1.8e308, so it fails while the number is read, whereas
// 1e300 above fails only for its key. The 100000 brackets must stop at the limit of 64 levels,
// since a reader that recurses without a limit could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeviceSettingsFileFaultTest,
    ::testing::Values(
        FileFaultRow{"NumberBeyondADouble", R"({"limitAdTracking": true, "display": {"ydpi": 1e400}})",
                     "number 1e400 is outside the range of a double, at 'display.ydpi'"},
        FileFaultRow{"NestedAHundredThousandDeep",
                     R"({"limitAdTracking": true, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
                     "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceSettingsTest, ADirectoryInPlaceOfTheFileIsNamedAsSuch) {
  fs::create_directories(path());
  // The directory was made without Write, so the reload has to be asked for here.
  DeviceSettings::Reload();

  const DeviceSettings settings = DeviceSettings::Current();

  EXPECT_TRUE(ErrorMentions(world.log(), path().string() + " is a directory, not a file"));
  // Opening a directory as a file could pass for empty or broken JSON, and that message would send
  // the tester after the wrong fault.
  EXPECT_FALSE(ErrorMentions(world.log(), "not valid JSON"));
  EXPECT_FALSE(settings.advertisingId.empty());
  EXPECT_TRUE(fs::is_directory(path()));
}

}  // namespace
}  // namespace engine
