/*
 * Runs a label controller against a fake label and checks the text, scale, font and number of
 * updates that come out of it. The fixture writes the translations first, Started() then brings
 * the service up, Initialize ties the controller to the label, and SetText or SetNonLocalizedText
 * causes a render. Language changes are made on the service and must reach the label without a
 * further call to the controller. The last test runs these steps out of order to show that a
 * render is put off, not lost.
 */
#include "framework/localization/localized_label_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/font_utility.h"
#include "framework/core/utf8_text.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using engine::LogType;
using Velmora::Localization::ILocalizedLabel;
using Velmora::Localization::LocalizationService;
using Velmora::Localization::WrapMode;
using Velmora::Localization::Internal::LocalizedLabelController;
using Velmora::Utility::TextCaseFormat;

// A label that only records what its controller asks of it.
class FakeLabel final : public ILocalizedLabel {
 public:
  // These fields feed the getters below. Tests that need other limits or rich text change them
  // before Initialize, so that the first render already sees the new values.
  std::shared_ptr<engine::Font> font;
  int fontSize = 40;
  float maximumWidth = 1000.0f;
  float maximumHeight = 100.0f;
  bool resize = true;
  bool active = true;
  bool richText = false;

  // The results of a render: the last text and scale the controller pushed. A test that expects a
  // scale of 1 also passes if ApplyScale is not called, because 1 is the starting value.
  std::string shown;
  float scale = 1.0f;
  // Counts calls to Updated, which the tests take as the number of finished renders. Initialize
  // and SetText can add to it, so compare it with a value saved just before the step under test.
  int updates = 0;

  const engine::Object* Context() const override { return nullptr; }
  std::shared_ptr<engine::Font> Font() const override { return font; }
  void SetFont(std::shared_ptr<engine::Font> newFont) override { font = std::move(newFont); }
  int FontSize() const override { return fontSize; }
  engine::FontStyle FontStyle() const override { return engine::FontStyle::Normal; }
  float FontPixelScale() const override { return 1.0f; }
  float MaximumWidth() const override { return maximumWidth; }
  float MaximumHeight() const override { return maximumHeight; }
  float LineSpacing() const override { return 1.0f; }
  bool Resize() const override { return resize; }
  bool IsActive() const override { return active; }
  bool SupportRichText() const override { return richText; }
  void ApplyScale(float value) override { scale = value; }
  void SetText(const std::string& text) override { shown = text; }
  void Updated() override { ++updates; }

  // Line breaks plus one, so "a\nb" gives 2 and an empty text still counts as one line.
  int Lines() const { return 1 + static_cast<int>(std::count(shown.begin(), shown.end(), '\n')); }
};

// Contains spaces but no line break, so a break found in the shown text can only come from
// wrapping.
constexpr const char* kLongText = "Hold the screen to run and let it go to stop before the doll turns around";

class LabelControllerTest : public LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    // The font's name has to match the fontName entry in the node below, which gives this font its
    // line height offset.
    latin_ = LatinOnlyFont("Latin Only");
    // A fatal failure in SetUp makes the test body be skipped, but TearDown still runs, so
    // Deinitialize there also has to cope with a controller that was not initialized.
    ASSERT_NE(latin_, nullptr) << "the packaged fonts are missing; build the packaged_files target";
    // The node must be written before Start. CITY has the same text in English and Turkish, so a
    // difference in its upper case form comes from the culture alone. PLAIN is RICH without its
    // tags, which lets their widths be compared.
    WriteNode({{"languages", Languages({"English", "Korean", "Arabic", "Turkish"})},
               {"fontsConfiguration", {{{"fontName", "Latin Only"}, {"lineHeightOffset", 0.5}}}},
               {"languageTranslationsCollection",
                {{"english",
                  {{"PLAY", "Play"}, {"LONG", kLongText}, {"CITY", "istanbul"}, {"VS", "{0} vs {1}"}, {"RICH", "<b>Hi</b> there"}, {"PLAIN", "Hi there"}}},
                 {"korean", {{"PLAY", "시작"}}},
                 {"arabic", {{"PLAY", "سلام"}, {"START", "انقر للبدء"}}},
                 {"turkish", {{"CITY", "istanbul"}}}}}});
    label.font = latin_;
  }
  void TearDown() override {
    // Takes the controller out of the service before the base fixture is torn down; the order of
    // these two calls matters.
    controller.Deinitialize();
    LocalizationFixture::TearDown();
  }

  // Starts the service and then empties the log, so tests that compare the whole list of errors or
  // warnings don't see messages from the start. WriteNode must have run by then.
  LocalizationService& Started() {
    LocalizationService& service = Start();
    log().Clear();
    return service;
  }

  std::shared_ptr<engine::Font> latin_;
  // Declared before the controller, and therefore destroyed after it, so the label outlives the
  // controller that was initialized with it.
  FakeLabel label;
  LocalizedLabelController controller;
};

TEST_F(LabelControllerTest, AFittingTextKeepsItsSizeAndIsNotRewrapped) {
  Started();
  controller.Initialize(label);
  controller.SetText("PLAY");

  EXPECT_EQ(label.shown, "Play");
  EXPECT_FLOAT_EQ(label.scale, 1.0f);
  EXPECT_GT(controller.PreferredWidth(), 0.0f);
  EXPECT_LT(controller.PreferredWidth(), label.maximumWidth);
  // SetText has rendered within the call; no frame and no UpdateIfDirty were needed.
  EXPECT_FALSE(controller.IsDirty());
}

TEST_F(LabelControllerTest, ATooLongTextShrinksUntilItFitsAndStaysOnOneLineWhenWrappingIsNotAllowed) {
  Started();
  label.maximumWidth = 600.0f;
  controller.Initialize(label);
  controller.SetText("LONG");

  EXPECT_EQ(label.shown, kLongText);
  EXPECT_LT(label.scale, 1.0f);
  // PreferredWidth is the width before scaling, so the width on screen is its product with the
  // scale. A preferred width of 1200 would need a scale of 0.5 to meet the limit of 600.
  EXPECT_LE(controller.PreferredWidth() * label.scale, label.maximumWidth + 0.01f);
  // Being close to the limit from both sides also rules out a text that shrank further than it had
  // to.
  EXPECT_NEAR(controller.PreferredWidth() * label.scale, label.maximumWidth, 0.01f);
}

TEST_F(LabelControllerTest, WithWrappingAllowedTheTextTakesMoreLinesForALargerSize) {
  Started();
  label.maximumWidth = 600.0f;
  label.maximumHeight = 200.0f;
  controller.Initialize(label);
  controller.SetText("LONG");
  // Saved before the wrap mode changes, because the next call renders again and overwrites
  // label.scale.
  const float unwrappedScale = label.scale;

  // Changing the wrap mode is enough to lay the text out anew; the key is not set a second time.
  controller.SetWrapMode(WrapMode::Allowed);

  EXPECT_GT(label.Lines(), 1);
  // Broken lines are narrower, so the text needs less shrinking. The height limit of 200 leaves
  // room for several lines at font size 40, and both limits are checked below.
  EXPECT_GT(label.scale, unwrappedScale);
  EXPECT_LE(controller.PreferredWidth() * label.scale, label.maximumWidth + 0.01f);
  EXPECT_LE(controller.PreferredHeight() * label.scale, label.maximumHeight + 0.01f);
  // Turning each break back into a space must give the original sentence. This fails if wrapping
  // splits a word, drops a space, or keeps the space beside the break.
  std::string joined = label.shown;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_EQ(joined, kLongText);
}

TEST_F(LabelControllerTest, TheLineLimitCapsTheRewrapping) {
  Started();
  // A narrow but tall box makes more than two lines the best fit when there is no limit.
  label.maximumWidth = 300.0f;
  label.maximumHeight = 400.0f;
  controller.Initialize(label);
  controller.SetWrapMode(WrapMode::Allowed);
  controller.SetText("LONG");
  // Without more than two lines here, the check after SetMaxWrapLines would pass even if the limit
  // did nothing.
  ASSERT_GT(label.Lines(), 2);

  controller.SetMaxWrapLines(2);

  EXPECT_LE(label.Lines(), 2);
}

TEST_F(LabelControllerTest, UpperCaseFollowsTheCultureOfTheActiveLanguage) {
  LocalizationService& service = Started();
  controller.Initialize(label);
  controller.SetCaseFormat(TextCaseFormat::UpperCase);
  controller.SetText("CITY");
  // English casing maps i to a plain I.
  EXPECT_EQ(label.shown, "ISTANBUL");

  service.SetActiveLanguage("Turkish");

  // Turkish casing maps i to the dotted capital U+0130. The translation is "istanbul" in both
  // languages, so the change shows that the new culture was used, and that the label was rendered
  // again without a call to the controller.
  EXPECT_EQ(label.shown, "\u0130STANBUL");
}

TEST_F(LabelControllerTest, AFontWithoutTheLanguagesLettersGivesWayToTheDefaultFontAndComesBack) {
  LocalizationService& service = Started();
  controller.Initialize(label);
  controller.SetText("PLAY");

  service.SetActiveLanguage("Korean");
  EXPECT_EQ(label.shown, "시작");
  // The Latin font has no Hangul, so the controller puts the default font on the label itself
  // through SetFont.
  EXPECT_EQ(label.font, Velmora::Utility::FontUtility::DefaultFont());
  EXPECT_TRUE(controller.UsingReplacementFont());

  service.SetActiveLanguage("English");
  // Shared pointers compare by address, so this must be the very font the label began with. The
  // controller has to remember it while the replacement is in use.
  EXPECT_EQ(label.font, latin_);
  EXPECT_FALSE(controller.UsingReplacementFont());
}

TEST_F(LabelControllerTest, ArabicIsShownShapedInDisplayOrder) {
  LocalizationService& service = Started();
  // The language is chosen before Initialize here, so the first render is already in Arabic
  // instead of following a language change.
  service.SetActiveLanguage("Arabic");
  controller.Initialize(label);
  controller.SetText("PLAY");

  // The four letters of the word still end as four code points: the last letter stands first, the
  // two middle letters have joined into one ligature, and a right-to-left mark closes the string.
  EXPECT_EQ(Velmora::Utility::Utf8Text::Decode(label.shown), (std::u32string{0xFEE1, 0xFEFC, 0xFEB3, 0x200F}));
  EXPECT_TRUE(controller.UsingReplacementFont());
}

TEST_F(LabelControllerTest, ArabicWordsKeepTheSpaceBetweenThemInDisplayOrder) {
  LocalizationService& service = Started();
  service.SetActiveLanguage("Arabic");
  controller.Initialize(label);
  controller.SetText("START");

  // The expected text comes from the service's own ApplyBiDi, so this line checks that the
  // controller shows that result unaltered.
  EXPECT_EQ(label.shown, service.ApplyBiDi("انقر للبدء"));
  // Needed as well, since the comparison above would also hold if ApplyBiDi itself lost the space.
  EXPECT_NE(label.shown.find(' '), std::string::npos);
}

TEST_F(LabelControllerTest, ChangingTheLanguageRendersEveryRegisteredLabelOnce) {
  LocalizationService& service = Started();
  FakeLabel second;
  second.font = latin_;
  // Declared after its label, so it is destroyed first, as with the fixture's own pair.
  LocalizedLabelController other;
  controller.Initialize(label);
  other.Initialize(second);
  controller.SetText("PLAY");
  other.SetText("CITY");
  // Setting up has already caused updates, so the counts are saved and only the growth is
  // compared.
  const int before = label.updates;
  const int otherBefore = second.updates;

  service.SetActiveLanguage("Korean");

  // Exactly one more: a language change must neither skip a label nor render it twice, even where
  // the font is replaced in the same pass.
  EXPECT_EQ(label.updates, before + 1);
  EXPECT_EQ(second.updates, otherBefore + 1);
  EXPECT_TRUE(other.RegisteredInLocalizationService());
  other.Deinitialize();
  EXPECT_FALSE(other.RegisteredInLocalizationService());
}

TEST_F(LabelControllerTest, TooFewParametersAreLoggedAndTheTextShowsUnformatted) {
  Started();
  controller.Initialize(label);
  // One parameter for two placeholders. The failed format leaves the raw translation on the label,
  // and the number in the message is the count of parameters given, here 1.
  controller.SetText("VS", "Red");

  EXPECT_EQ(label.shown, "{0} vs {1}");
  const std::vector<std::string> errors = log().Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Compares just the beginning, because the rest is the text of the format exception.
  EXPECT_TRUE(errors.front().starts_with(
      "Incorrect parameters count (1) in label using translated string key \"VS\". FormatException message: "))
      << errors.front();

  // The key is kept after the failure, so supplying enough parameters renders the label correctly
  // without another SetText.
  controller.SetParameters("Red", "Blue");
  EXPECT_EQ(label.shown, "Red vs Blue");
}

TEST_F(LabelControllerTest, ParametersOverwriteFromTheStartAndPadWhenSetBeyondTheEnd) {
  Started();
  controller.Initialize(label);
  controller.SetNonLocalizedText("{0}{1}{2}", std::vector<std::string>{"a", "b", "c"});
  // Replaces from index 0 and leaves the rest alone: {a, b, c} with "x" becomes {x, b, c}; the
  // list is not cut to the new length.
  controller.SetParameters("x");
  EXPECT_EQ(controller.parameters(), (std::vector<std::string>{"x", "b", "c"}));
  EXPECT_EQ(label.shown, "xbc");

  // Index 4 in a list of three first grows the list: index 3 is filled with an empty string and
  // index 4 takes "z", giving five entries. A negative index throws instead.
  controller.SetParameterValue(4, "z");
  EXPECT_EQ(controller.parameters(), (std::vector<std::string>{"x", "b", "c", "", "z"}));
  EXPECT_THROW(controller.SetParameterValue(-1, "no"), std::invalid_argument);
}

TEST_F(LabelControllerTest, RichTextTagsDoNotCountTowardsTheWidthButStayInTheText) {
  Started();
  label.richText = true;
  controller.Initialize(label);
  controller.SetText("PLAIN");
  const float plainWidth = controller.PreferredWidth();

  controller.SetText("RICH");

  EXPECT_EQ(label.shown, "<b>Hi</b> there");
  // With the tags taken out, both texts read "Hi there", so equal widths show that the tags were
  // left out of the measurement although they remain in the shown text.
  EXPECT_FLOAT_EQ(controller.PreferredWidth(), plainWidth);
}

TEST_F(LabelControllerTest, APlainTextInAnotherScriptSwitchesFontByItsOwnCharacters) {
  Started();
  controller.Initialize(label);
  // The active language is still English, so the font change must come from looking at the
  // characters of the text and not from the language.
  controller.SetNonLocalizedText("한글");

  EXPECT_EQ(label.shown, "한글");
  EXPECT_EQ(label.font, Velmora::Utility::FontUtility::DefaultFont());
  // Both characters are missing from the font, yet one warning is logged, for the first of them;
  // 54620 is its code point in decimal.
  EXPECT_EQ(log().Messages(LogType::Warning),
            (std::vector<std::string>{"Unsupported character 한 (54620) in text \"한글\""}));
}

TEST_F(LabelControllerTest, NullTextsAreWarnedAboutAndStoredEmpty) {
  Started();
  controller.Initialize(label);
  // The cast fixes the argument type to const char*. Keys and plain texts have separate warnings,
  // so the two calls give two different messages in call order.
  controller.SetText(static_cast<const char*>(nullptr));
  controller.SetNonLocalizedText(static_cast<const char*>(nullptr));

  EXPECT_EQ(log().Messages(LogType::Warning),
            (std::vector<std::string>{"Setting null reference as a key. Make sure this was intended!",
                                      "Setting null reference as a text. Make sure this was intended!"}));
  EXPECT_EQ(label.shown, "");
}

TEST_F(LabelControllerTest, RenderingWaitsForTheFrameworkAndForAnActiveLabel) {
  // Started() is left out on purpose, so two conditions hold the render back: the label is
  // inactive and the service isn't running.
  label.active = false;
  controller.Initialize(label);
  controller.SetText("PLAY");
  EXPECT_TRUE(controller.IsDirty());

  label.active = true;
  // The label is now active but the render still can't happen. The controller must stay dirty, or
  // the text would be lost once the service starts.
  controller.UpdateIfDirty();
  EXPECT_TRUE(controller.IsDirty()) << "the framework has not started";
  EXPECT_EQ(label.updates, 0);

  Started();
  // With both conditions met, the key set at the very beginning is rendered without being set
  // again.
  controller.UpdateIfDirty();
  EXPECT_FALSE(controller.IsDirty());
  EXPECT_EQ(label.shown, "Play");
}

}  // namespace
}  // namespace fwtest::localization
