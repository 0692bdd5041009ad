/*
 * Checks a text label in a scene against a running localisation service: the text it shows, the
 * font and size it picks, and when it reacts. A label gets its key through MakeLabel; language
 * changes reach it at once through the service, while direct writes to its text and changes of its
 * rectangle are followed by a frame before they are checked. The log is cleared after the start,
 * so messages belong to the labels.
 */
#include "framework/localization/label.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/font_utility.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using engine::LogType;
using Velmora::Localization::LocalizationService;
using Velmora::UI::Label;

class LabelTest : public LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    latin_ = LatinOnlyFont("Latin Only");
    ASSERT_NE(latin_, nullptr) << "the packaged fonts are missing; build the packaged_files target";
    // The Korean text cannot be drawn by the Latin font, which forces a change of font. LONG
    // exists only in English and serves the fitting test.
    WriteNode({{"languages", Languages({"English", "Korean"})},
               {"languageTranslationsCollection",
                {{"english", {{"NEXT", "Next"}, {"LONG", "A caption far too long for its button"}}},
                 {"korean", {{"NEXT", "다음"}}}}}});
    service_ = &Start();
    log().Clear();
  }

  // The cast is valid because the object is created with a RectTransform. The size is set before
  // the label is added, so the label never sees another one. The scene holds the object, and the
  // returned reference is good until the object is destroyed.
  Label& MakeLabel(const std::string& key, engine::Vector2 size = {400.0f, 100.0f}) {
    engine::GameObject& object = world().scene().CreateObject<engine::RectTransform>("Caption");
    static_cast<engine::RectTransform&>(object.transform()).SetSizeDelta(size);
    Label& label = object.AddComponent<Label>();
    label.SetLabelFont(latin_);
    label.SetDefaultFontSize(60);
    label.SetText(key);
    return label;
  }

  LocalizationService& service() { return *service_; }
  std::shared_ptr<engine::Font> latin_;

 private:
  LocalizationService* service_ = nullptr;
};

TEST_F(LabelTest, ALabelShowsItsTranslationAndFollowsTheLanguage) {
  Label& label = MakeLabel("NEXT");
  int fontChanges = 0;
  // Added after the label is complete, so setting the first font is not counted, only the switch
  // caused by Korean.
  label.FontChanged.Add([&](Label&) { ++fontChanges; });
  EXPECT_EQ(label.text, "Next");
  EXPECT_EQ(label.fontSize, 60);
  EXPECT_EQ(label.horizontalOverflow, engine::HorizontalWrapMode::Overflow);

  service().SetActiveLanguage("Korean");

  EXPECT_EQ(label.text, "다음");
  EXPECT_EQ(label.font, Velmora::Utility::FontUtility::DefaultFont());
  EXPECT_EQ(fontChanges, 1);
}

TEST_F(LabelTest, TextWrittenDirectlyBecomesAPlainTextThatSurvivesALanguageChange) {
  Label& label = MakeLabel("NEXT");

  // This writes the field and calls no setter, so the label needs the following frame to notice
  // it. Korean has a text for NEXT: a label still bound to its key would show that instead of 250.
  label.text = "250";
  world().Frame();
  service().SetActiveLanguage("Korean");

  EXPECT_TRUE(label.UseNonLocalizedTextInput());
  EXPECT_EQ(label.text, "250");
  EXPECT_EQ(label.ContentInt(), 250);
}

TEST_F(LabelTest, ARectangleThatShrinksRefitsTheTextOnTheNextFrame) {
  // At a width of 2000 the caption fits at the default size of 60, which is asserted first so that
  // the later drop can only come from the narrower rectangle.
  Label& label = MakeLabel("LONG", {2000.0f, 100.0f});
  ASSERT_EQ(label.fontSize, 60);

  static_cast<engine::RectTransform&>(label.transform()).SetSizeDelta({500.0f, 100.0f});
  world().Frame();

  EXPECT_LT(label.fontSize, 60);
  EXPECT_EQ(label.size().x, 500.0f);
  EXPECT_GE(label.preferredWidth(), label.labelController.PreferredWidth());
}

TEST_F(LabelTest, ALabelWithoutAFontSaysSoAndWaitsForOne) {
  engine::GameObject& object = world().scene().CreateObject<engine::RectTransform>("Nameless");
  // While the object is inactive the font can be cleared, so that the label is without one at the
  // moment of activation.
  object.SetActive(false);
  Label& label = object.AddComponent<Label>();
  label.font = nullptr;

  object.SetActive(true);

  EXPECT_FALSE(label.isInitialized());
  EXPECT_EQ(log().Messages(LogType::Error),
            (std::vector<std::string>{
                "Font is missing on label \"Nameless\"! Please set default font in the inspector."}));
  // Supplying the font and then a key is enough; the object is not activated a second time.
  label.SetLabelFont(latin_);
  label.SetText("NEXT");
  EXPECT_EQ(label.text, "Next");
}

TEST_F(LabelTest, ADestroyedLabelLeavesTheLanguageChangesBehind) {
  Label& label = MakeLabel("NEXT");
  ASSERT_TRUE(label.labelController.RegisteredInLocalizationService());

  // The object is gone when this call returns, so the next language change must not reach it. The
  // label reference is dangling from here on and may not be used.
  engine::DestroyImmediate(&label.gameObject());
  service().SetActiveLanguage("Korean");

  EXPECT_TRUE(log().Messages(LogType::Error).empty());
}

TEST_F(LabelTest, ContentReadsAsNumbersWhereItIsOne) {
  Label& label = MakeLabel("NEXT");
  label.SetContent("2.5");
  EXPECT_FLOAT_EQ(label.ContentFloat(), 2.5f);
  // A fraction is not cut down to 2: content that is not a whole number reads as 0.
  EXPECT_EQ(label.ContentInt(), 0);
  EXPECT_TRUE(label.UseNonLocalizedTextInput());
}

}  // namespace
}  // namespace fwtest::localization
