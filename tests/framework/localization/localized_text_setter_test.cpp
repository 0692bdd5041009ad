/*
 * Puts a text setter component into a scene, activates it and records the strings it sends through
 * textChanged. MakeSetter fills the fields while the object is inactive and then runs a frame, so
 * the first recorded string is the one from the start. The tests then change parameters or
 * language, or begin with an older key field. The service must be started before MakeSetter is
 * called.
 */
#include "framework/localization/localized_text_setter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/framework/localization/localization_fixture.h"

namespace fwtest::localization {
namespace {

using engine::LogType;
using Velmora::Localization::LocalizedText;
using Velmora::Localization::LocalizedTextSetter;

class LocalizedTextSetterTest : public LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    // Korean places the number inside the sentence, so a language change has to format the text
    // again with the current parameters.
    WriteNode({{"languages", Languages({"English", "Korean"})},
               {"languageTranslationsCollection",
                {{"english", {{"COINS", "{0} coins"}, {"HELLO", "Hello"}}}, {"korean", {{"COINS", "코인 {0}개"}}}}}});
  }

  // Fields are set while the object is inactive, as loaded data would be, then it starts.
  LocalizedTextSetter& MakeSetter(const std::function<void(LocalizedTextSetter&)>& configure) {
    engine::GameObject& object = world().scene().CreateObject("Setter");
    object.SetActive(false);
    LocalizedTextSetter& setter = object.AddComponent<LocalizedTextSetter>();
    configure(setter);
    // Added before the object becomes active; otherwise the string published at start would be
    // missed.
    setter.textChanged.Add([this](const std::string& text) { published.push_back(text); });
    object.SetActive(true);
    world().Frame();
    return setter;
  }

  std::vector<std::string> published;
};

TEST_F(LocalizedTextSetterTest, PublishesAtStartOnEveryChangeAndOnEveryLanguageChange) {
  auto& service = Start();
  LocalizedTextSetter& setter =
      MakeSetter([](LocalizedTextSetter& s) { s.localizedText = LocalizedText::FromKey("COINS", {"3"}); });

  // Goes to the text and not the setter, which still has to notice the change and publish.
  setter.localizedText.SetParameters({"4"});
  service.SetActiveLanguage("Korean");

  // One string per step: the start with 3, the new parameter 4, then Korean, which keeps the 4.
  EXPECT_EQ(published, (std::vector<std::string>{"3 coins", "4 coins", "코인 4개"}));
  EXPECT_TRUE(setter.RegisteredInLocalizationService());
}

TEST_F(LocalizedTextSetterTest, AnOlderKeyFieldMovesIntoAnEmptyText) {
  Start();
  LocalizedTextSetter& setter = MakeSetter([](LocalizedTextSetter& s) { s.localizedStringKey = "HELLO"; });

  // The move happens before the first publication, so "Hello" is published once with no empty
  // string before it.
  EXPECT_EQ(setter.localizedText.Key(), "HELLO");
  EXPECT_EQ(published, (std::vector<std::string>{"Hello"}));
}

TEST_F(LocalizedTextSetterTest, AnOlderKeyCannotReplaceAKeyAlreadySet) {
  Start();
  log().Clear();
  MakeSetter([](LocalizedTextSetter& s) {
    s.localizedStringKey = "HELLO";
    s.localizedText = LocalizedText::FromKey("COINS", {"1"});
  });

  // When both fields are filled, the newer one wins: the older key is reported as an error and "1
  // coins" is still published.
  EXPECT_EQ(log().Messages(LogType::Error),
            (std::vector<std::string>{"LocalizedTextSetter contains legacy localization key (HELLO), but it cannot be "
                                      "restored to already filled localizedText (COINS)."}));
  EXPECT_EQ(published, (std::vector<std::string>{"1 coins"}));
}

}  // namespace
}  // namespace fwtest::localization
