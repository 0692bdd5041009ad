/*
 * Checks how text in logical order is turned into display order, both through a started
 * localisation service and on a bidi engine alone. Results are decoded and compared as code
 * points, so marks and joined letter forms are pinned exactly. One group of tests uses the
 * packaged data; a derived group first points the application at a folder without it, which has to
 * happen before Start(). The last tests build an engine directly and need neither configuration
 * nor Core.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/application.h"
#include "framework/core/utf8_text.h"
#include "framework/localization/bidi_engine.h"
#include "framework/localization/localization_service.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using engine::LogType;
using Velmora::Utility::Utf8Text;

std::u32string CodePoints(const std::string& text) { return Utf8Text::Decode(text); }

class DisplayOrderTest : public LocalizationFixture {
 protected:
  // The base SetUp runs first because it creates the folder WriteNode writes into. Start() is left
  // to the tests, so that a derived fixture can still change the application's paths.
  void SetUp() override {
    LocalizationFixture::SetUp();
    WriteNode({{"languages", Languages({"English", "Arabic", "Hebrew"})}});
  }
};

TEST_F(DisplayOrderTest, HebrewIsReversedBehindARightToLeftMark) {
  auto& service = Start();
  // shin lamed vav final-mem, logical order; the mark goes first, so it ends up on the right.
  EXPECT_EQ(CodePoints(service.ApplyBiDi("\u05E9\u05DC\u05D5\u05DD")),
            (std::u32string{0x05DD, 0x05D5, 0x05DC, 0x05E9, 0x200F}));
}

TEST_F(DisplayOrderTest, ArabicIsShapedAndReversedWithTheLamAlefLigature) {
  auto& service = Start();
  // seen lam alef meem: initial seen, final lam-alef ligature, isolated meem (alef does not
  // join to the left), right to left; no ligature filler is left behind.
  EXPECT_EQ(CodePoints(service.ApplyBiDi("\u0633\u0644\u0627\u0645")),
            (std::u32string{0xFEE1, 0xFEFC, 0xFEB3, 0x200F}));
}

TEST_F(DisplayOrderTest, LeftToRightTextWithARightToLeftWordKeepsItsOrderAroundTheWord) {
  auto& service = Start();
  // The text begins with a Latin letter, so it stays left to right and gets no mark: only the four
  // Hebrew letters swap places, and the '!' stays last.
  EXPECT_EQ(CodePoints(service.ApplyBiDi("go \u05E9\u05DC\u05D5\u05DD!")),
            (std::u32string{U'g', U'o', U' ', 0x05DD, 0x05D5, 0x05DC, 0x05E9, U'!'}));
}

TEST_F(DisplayOrderTest, EveryParagraphIsReorderedOnItsOwn) {
  auto& service = Start();
  // Letters never cross the line break. In the expected text the mark stands in the first
  // paragraph only; the second is just reversed.
  EXPECT_EQ(CodePoints(service.ApplyBiDi("\u05D0\u05D1\n\u05D2\u05D3")),
            (std::u32string{0x05D1, 0x05D0, 0x200F, U'\n', 0x05D3, 0x05D2}));
}

TEST_F(DisplayOrderTest, TheDataComposesADecomposedMaddaBeforeShaping) {
  // 0627 0653 has to become 0622 first: a plain alef would join the lam as FEFB instead of FEF5.
  auto& service = Start();
  // lam + alef + combining madda: the lam-alef-madda ligature, isolated.
  EXPECT_EQ(CodePoints(service.ApplyBiDi("\u0644\u0627\u0653")), (std::u32string{0xFEF5, 0x200F}));
  EXPECT_TRUE(log().Messages(LogType::Error).empty());
}

class MissingBidiData : public DisplayOrderTest {
 protected:
  // The base SetUp has to come first, since packaged_ lies under the configuration folder it
  // creates. The new folder holds no data file, which is the state the first test needs; the
  // second writes a file there before it starts the service.
  void SetUp() override {
    DisplayOrderTest::SetUp();
    packaged_ = configRoot() / "packaged";
    std::filesystem::create_directories(packaged_ / "resources" / "Localization");
    engine::Application::Configure({.persistentDataPath = world().dataDirectory().string(),
                                    .packagedFilesPath = packaged_.string(),
                                    .batchMode = true});
  }
  void TearDown() override {
    // The service stops while the paths it started with are still set. They are put back before
    // the base TearDown, because that one destroys the world whose data folder is read here.
    Stop();
    engine::Application::Configure({.persistentDataPath = world().dataDirectory().string(), .batchMode = true});
    DisplayOrderTest::TearDown();
  }
  std::filesystem::path packaged_;
};

TEST_F(MissingBidiData, AMissingResourceIsLoggedAndTheStartGoesOn) {
  auto& service = Start();

  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(log().Messages(LogType::Error), (std::vector<std::string>{"Could not find nbidi asset under Localization/nbidi!"}));
  // Joining lam and alef does not depend on the data file, so the ligature still appears without
  // it.
  EXPECT_EQ(CodePoints(service.ApplyBiDi("\u0644\u0627")), (std::u32string{0xFEFB, 0x200F}));
}

TEST_F(MissingBidiData, UnreadableDataIsLoggedWithTheReasonAndTheStartGoesOn) {
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Start() reads it. The content is valid JSON, but with an array where an object belongs.
  std::ofstream(packaged_ / "resources" / "Localization" / "nbidi.json") << "{\"decompositions\": [1, 2]}";

  auto& service = Start();

  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(log().Messages(LogType::Error),
            (std::vector<std::string>{"Could not read nbidi data.\n\"decompositions\" is missing or not an object of "
                                      "code point -> code points"}));
}

TEST(BidiEngineTest, DataThatIsNotJsonIsRefusedAndTheEarlierDataStays) {
  Velmora::Localization::BidiEngine engine;
  engine.LoadData(R"({"decompositions": {"0622": "0627 0653", "0958": "0915 093C"}, "compositionExclusions": ["0958"]})");
  // Two decompositions are given and 0958 is excluded from composition, which leaves one pair:
  // 0627 0653 to 0622.
  ASSERT_EQ(engine.CompositionCount(), 1u);

  EXPECT_THROW(engine.LoadData("not json"), std::runtime_error);
  // Valid JSON with a key that is no hexadecimal code point is refused as well. The count of 1
  // afterwards shows that neither failed load emptied the table.
  EXPECT_THROW(engine.LoadData(R"({"decompositions": {"zz": "0627"}})"), std::runtime_error);
  EXPECT_EQ(engine.CompositionCount(), 1u);
}

TEST(BidiEngineTest, MalformedUtf8ComesOutAsReplacementCharacters) {
  Velmora::Localization::BidiEngine engine;
  // The literal is split because 'b' is a hexadecimal digit and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(engine.LogicalToVisual("a\xFF" "b"), "a\uFFFDb");
}

}  // namespace
}  // namespace fwtest::localization
