/*
 * Runs the full game scene with the real localization service and checks what its labels show as
 * the language changes. Each test starts in English, finds labels under the screens' canvas,
 * switches language through the service or the language row, and reads the text back. The service
 * is global state, so it is registered and shut down around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/ui/game_font.h"
#include "content/ui/language_choice.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/canvas.h"
#include "framework/core/core.h"
#include "framework/core/utf8_text.h"
#include "framework/data/data_service.h"
#include "framework/localization/label.h"
#include "framework/localization/localization_service.h"
#include "tests/game/support/game_test_world.h"

namespace gametest {
namespace {

using Velmora::Core;
using Velmora::Localization::ILocalizationService;
using Velmora::UI::Label;

// Glyph-less characters the layout draws as nothing (direction marks, the space).
bool DrawsAsNothing(char32_t c) { return c == U' ' || c == U'\n' || (c >= 0x200B && c <= 0x200F); }

// The game as the program starts it: the scene first (its labels wait), then the framework
// with the packaged configuration, on an English device.
class LocalizedCanvasTest : public ::testing::Test {
 protected:
  // The game_ member is built before SetUp runs, which is what puts the scene ahead of the
  // framework. The locale has to be set before Initialize so that the starting language comes out
  // as English, and the last frame lets the waiting labels catch up.
  void SetUp() override {
    engine::Application::SetSystemLocaleForTests("en", "US");
    Core::RegisterService<Velmora::Data::DataService, Velmora::Data::IDataService>();
    Core::RegisterService<Velmora::Localization::LocalizationService, ILocalizationService>();
    Core::Initialize();
    game_.world().Frame();
  }
  void TearDown() override {
    Core::ShutDown();
    engine::Application::SetSystemLocaleForTests("", "");
  }

  ILocalizationService& service() { return *Core::GetService<ILocalizationService>(); }
  std::vector<Label*> Labels() const { return game_.scene().screens.canvas->GetComponentsInChildren<Label>(true); }
  // Returns the first label of that name, or null, which callers assert against before reading it.
  Label* Named(const std::string& name) const {
    for (Label* label : Labels()) {
      if (label->name() == name) return label;
    }
    return nullptr;
  }

  GameTestWorld game_{{.build = content::BuildGame}};
};

TEST_F(LocalizedCanvasTest, EveryScreenTextIsTranslatedAndDrawableInEveryLanguage) {
  ASSERT_EQ(service().GetAllLanguageNames(),
            (std::vector<std::string>{"English", "Korean", "Arabic", "Hebrew", "German", "Spanish", "Japanese", "Turkish"}));
  int translated = 0;
  for (const auto& language : service().GetAllLanguages()) {
    service().SetActiveLanguage(language);
    // Clearing after the switch limits the warning check below to what this language's frame,
    // refreshes and lookups log.
    game_.world().log().Clear();
    game_.world().Frame();
    for (Label* label : Labels()) {
      label->Refresh();
      // Labels that take plain text have no key to translate, so they are left out of the count as
      // well.
      if (label->UseNonLocalizedTextInput()) continue;
      ++translated;
      ASSERT_NE(label->font, nullptr);
      // A label that is not active renders its text only once it is shown: its translation
      // must still be there and drawable in the font its language gives it.
      const bool shown = label->isActiveAndEnabled();
      const std::string text = shown ? label->text : service().GetString(label->LocalizedStringKey());
      const auto font = shown ? label->font : service().ValidateFontForCurrentLanguage(label->font);
      ASSERT_NE(font, nullptr);
      EXPECT_FALSE(text.empty()) << label->LocalizedStringKey() << " in " << language->Name();
      // Decoding gives whole code points, since one Korean or Arabic character spans several UTF-8
      // bytes and the font is asked per character.
      for (char32_t c : Velmora::Utility::Utf8Text::Decode(text)) {
        EXPECT_TRUE(DrawsAsNothing(c) || font->HasCharacter(c))
            << "U+" << std::hex << static_cast<unsigned>(c) << " of " << label->LocalizedStringKey() << " in "
            << language->Name() << " has no glyph in " << font->name();
      }
    }
    // A key missing in this language would have been warned about.
    EXPECT_TRUE(game_.world().log().Messages(engine::LogType::Warning).empty())
        << language->Name() << ": " << game_.world().log().Messages(engine::LogType::Warning).front();
  }
  // Guards against a loop that passes because it found nothing: eight languages need more than 15
  // translated labels each on average, over 120 in total.
  EXPECT_GT(translated, 8 * 15);
}

TEST_F(LocalizedCanvasTest, CaptionsAreUpperCasedByTheLanguagesOwnRules) {
  Label* start = Named("TapToStartLabel");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text, "TAP TO START");
  EXPECT_EQ(start->font, content::ui::GameFont());

  service().SetActiveLanguage("Turkish");

  // Turkish upper-cases i to the dotted İ, so a plain ASCII conversion would fail here. No frame
  // runs after the switch, so the label must update at once.
  EXPECT_EQ(start->text, "BAŞLAMAK İÇİN DOKUN");
}

TEST_F(LocalizedCanvasTest, NumbersTheGameWritesStayAsTheyAreInAnotherLanguage) {
  Label* money = Named("MoneyText");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->text, "0");

  service().SetActiveLanguage("Arabic");
  game_.world().Frame();

  // The amount is written by the game, so neither the switch nor the following frame may replace
  // it or change its digits.
  EXPECT_EQ(money->text, "0");
}

TEST_F(LocalizedCanvasTest, TheLanguageRowShowsTheActiveLanguageAndMovesToTheNextOne) {
  const auto choices = game_.scene().screens.canvas->GetComponentsInChildren<content::ui::LanguageChoice>(true);
  ASSERT_EQ(choices.size(), 1u);
  content::ui::LanguageChoice& choice = *choices.front();
  ASSERT_TRUE(choice.label);

  choice.Next();

  // Korean follows English in the service's language list. The choice must reach the service, the
  // stored preference and the row's own label, all without a frame in between.
  EXPECT_EQ(service().ActiveLanguage()->Name(), "Korean");
  EXPECT_EQ(engine::PlayerPrefs::GetString("localeLang"), "Korean");
  EXPECT_EQ(choice.label->text, "한국어");
}

}  // namespace
}  // namespace gametest
