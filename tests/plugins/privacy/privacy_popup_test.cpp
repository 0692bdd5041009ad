/*
 * Shows the desktop privacy popup over a small game screen and checks what touches, keys, links
 * and settings do to it. A test calls Show, runs a frame, then taps through the event system or
 * calls the modal directly. The popup answers by a native message to a receiver object, whose
 * handler records the frame number and the text. The popup, the URL opener, the device settings,
 * the screen and the time scale are shared between tests, so the fixture sets them up before each
 * one and puts them back afterwards.
 */
#include "plugins/privacy/privacy_popup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/key_code.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/native/native_message_receiver.h"
#include "engine/platform/url_opener.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "tests/support/test_world.h"

namespace {

using engine::LogType;
using plugins::PrivacyPopup;
using plugins::PrivacyPopupModal;

constexpr const char* kTerms = "https://pennow.example/terms";
constexpr const char* kPrivacy = "https://pennow.example/privacy";

// Gives the screen point at which to tap an element. The cast needs the element to sit on a
// RectTransform, and the tests run a frame after Show before asking, so that the layout is in
// place.
engine::Vector2 CentreOf(const engine::Component& element) {
  const auto& rect = static_cast<const engine::RectTransform&>(element.transform());
  return rect.GetScreenRect().center();
}

// A headless game screen: a full-screen button of the game's own behind the popup, the
// receiver the popup answers to, and the desktop popup itself.
class PrivacyPopupTest : public ::testing::Test {
 protected:
  PrivacyPopupTest() {
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    // In this mode opened addresses are collected in a list, which the link tests compare, instead
    // of going to a browser.
    engine::UrlOpener::SetMode(engine::UrlOpener::Mode::Record);
    engine::UrlOpener::ClearOpenedUrls();
    engine::DeviceSettings::Reload();
    // The popup object outlives a single test, so an override or a list of shown popups left by an
    // earlier test is cleared here.
    popup->SetAutoAcceptFrames(std::nullopt);
    popup->ClearShown();

    engine::GameObject& events = world.scene().CreateObject("EventSystem");
    events.AddComponent<engine::EventSystem>();
    events.AddComponent<engine::StandaloneInputModule>();
    engine::GameObject& canvas = world.scene().CreateObject<engine::RectTransform>("GameCanvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 100;
    engine::GameObject& play = world.scene().CreateObject<engine::RectTransform>("PlayButton", &canvas.transform());
    // The button fills the screen, so a tap that gets past the popup anywhere is counted in
    // gameClicks.
    static_cast<engine::RectTransform&>(play.transform()).StretchToParent();
    play.AddComponent<engine::Image>();
    play.AddComponent<engine::Button>().onClick.Add([this] { ++gameClicks; });

    engine::GameObject& proxy = world.scene().CreateObject("core_default_pp_tos_view");
    proxy.AddComponent<engine::NativeMessageReceiver>().Register("NativePopupClosed", [this](const std::string& text) {
      // The frame number lets the automatic acceptance tests count how many frames the popup
      // stayed open.
      closedAt.push_back(engine::Time::frameCount());
      closedTexts.push_back(text);
    });
    world.Frame();
  }
  // A test may end with the modal still open and the time scale at 0, so the scale is put back
  // along with the other shared settings.
  ~PrivacyPopupTest() override {
    popup->SetAutoAcceptFrames(std::nullopt);
    engine::UrlOpener::SetMode(engine::UrlOpener::Mode::Automatic);
    engine::UrlOpener::ClearOpenedUrls();
    engine::Time::SetTimeScale(1.0f);
    engine::DeviceSettings::Reload();
    engine::Screen::Reset();
  }

  void Show(const std::string& terms = kTerms, const std::string& privacy = kPrivacy) {
    popup->ShowTosAndPrivacyPolicyPopup("Important Notice", "Please read.", "Terms of Service", "Privacy Policy",
                                        "Accept & Continue", terms, privacy, "You need to accept first.");
  }

  // Queues a scripted touch and runs three frames, so that its press and release are played and
  // the click is handled before the caller checks anything.
  void Tap(engine::Vector2 point) {
    world.script().Tap(point);
    world.Frames(3);
  }

  void WriteDeviceSettings(const std::string& json) {
    // The stream is a temporary, closed and flushed at the end of this statement, so Reload finds
    // the complete text.
    std::ofstream(engine::DeviceSettings::FilePath()) << json;
    engine::DeviceSettings::Reload();
  }

  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0, .dataDirectory = true}};
  const std::shared_ptr<PrivacyPopup>& popup = PrivacyPopup::Shared();
  int gameClicks = 0;
  std::vector<int> closedAt;
  std::vector<std::string> closedTexts;
};

TEST_F(PrivacyPopupTest, TheModalLiesAboveEveryCanvasAndNoTouchReachesTheGameBehindIt) {
  Show();
  PrivacyPopupModal* modal = popup->Modal();
  ASSERT_NE(modal, nullptr);
  world.Frame();
  // One point near a corner, one in the middle and one far down, to show that the modal covers
  // more than its own panel.
  for (const engine::Vector2 point : {engine::Vector2(5.0f, 5.0f), engine::Vector2(310.0f, 672.0f),
                                      engine::Vector2(600.0f, 1300.0f)}) {
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(point, hits);
    ASSERT_FALSE(hits.empty());
    // The first hit is the one that takes the touch, so it has to belong to the modal's own
    // objects.
    EXPECT_TRUE(hits.front().gameObject->transform().IsChildOf(&modal->transform())) << point.x << ", " << point.y;
    Tap(point);
  }
  EXPECT_EQ(gameClicks, 0);
  EXPECT_TRUE(closedAt.empty()) << "only the accept button closes it";
  EXPECT_EQ(modal->texts().title, "Important Notice");
}

TEST_F(PrivacyPopupTest, AcceptingSendsNativePopupClosedOnceClosesTheModalAndResumesTheGame) {
  popup->ConfigureTosAndPrivacyPolicyPopup(true);
  Show();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  world.Frame();
  const engine::Vector2 accept = CentreOf(*popup->Modal()->acceptButton());
  Tap(accept);
  EXPECT_EQ(closedAt.size(), 1u);
  EXPECT_EQ(popup->Modal(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Same point as before, but the modal is gone: the tap reaches the play button, and no second
  // message is sent.
  Tap(accept);
  EXPECT_EQ(closedAt.size(), 1u);
  EXPECT_EQ(gameClicks, 1) << "with the popup gone, the game's button takes touches again";
}

TEST_F(PrivacyPopupTest, WithoutPausingTheGameKeepsItsTimeScale) {
  popup->ConfigureTosAndPrivacyPolicyPopup(false);
  Show();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  popup->Modal()->Accept();
  // The pause setting stays with the shared popup, so it is switched on again for the tests that
  // follow.
  popup->ConfigureTosAndPrivacyPolicyPopup(true);
  world.Frame();
  EXPECT_EQ(closedAt.size(), 1u);
}

// One address for the terms link. The flag opens stands for two results: the button can be
// pressed, and the address is handed to the URL opener.
struct LinkCase {
  const char* name;
  const char* url;
  bool opens;
};

class ALink : public PrivacyPopupTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ALink, OpensOnlyAWebAddress) {
  Show(GetParam().url, kPrivacy);
  world.Frame();
  PrivacyPopupModal* modal = popup->Modal();
  EXPECT_EQ(modal->termsOfServiceButton()->interactable, GetParam().opens);
  Tap(CentreOf(*modal->termsOfServiceButton()));
  // The address is tried twice, by a tap and by this direct call that goes around the button. A
  // web address is therefore recorded twice. A refused one is recorded not at all and gives one
  // warning in total, and the popup stays open either way.
  modal->OpenTermsOfService();
  if (GetParam().opens) {
    EXPECT_EQ(engine::UrlOpener::OpenedUrls(), (std::vector<std::string>{GetParam().url, GetParam().url}));
  } else {
    EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());
    EXPECT_EQ(world.log().Messages(LogType::Warning),
              (std::vector<std::string>{"PrivacyPopup: the terms of service address '" + std::string(GetParam().url) +
                                        "' is not an http or https address, so it is not opened; pass a web address "
                                        "to ShowTosAndPrivacyPolicyPopup"}));
  }
  EXPECT_TRUE(closedAt.empty());
  EXPECT_NE(popup->Modal(), nullptr);
}

// The upper-case case shows that the scheme is compared without regard to case; other schemes and
// an empty address are refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ALink,
    ::testing::Values(LinkCase{"Https", kTerms, true}, LinkCase{"UpperCaseHttp", "HTTP://pennow.example/t", true},
                      LinkCase{"Market", "market://details?id=com.StudioPennow.Marudo3D", false},
                      LinkCase{"Script", "javascript:alert(1)", false}, LinkCase{"File", "file:///etc/passwd", false},
                      LinkCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(PrivacyPopupTest, ThePrivacyLinkOpensItsOwnAddress) {
  Show();
  world.Frame();
  Tap(CentreOf(*popup->Modal()->privacyPolicyButton()));
  EXPECT_EQ(engine::UrlOpener::OpenedUrls(), (std::vector<std::string>{kPrivacy}));
}

// An empty appOverride leaves the device setting in force, and an empty framesUntilClosed means
// that the popup is expected to stay open.
struct AutoAcceptCase {
  const char* name;
  const char* deviceSettings;
  std::optional<int> appOverride;
  std::optional<int> framesUntilClosed;
};

class AutomaticAcceptance : public PrivacyPopupTest, public ::testing::WithParamInterface<AutoAcceptCase> {};

TEST_P(AutomaticAcceptance, ComesAfterTheConfiguredFramesOrNever) {
  WriteDeviceSettings(GetParam().deviceSettings);
  popup->SetAutoAcceptFrames(GetParam().appOverride);
  const int shownAt = engine::Time::frameCount();
  Show();
  // 200 frames outlast the largest setting, 90, so a device value that wrongly won over the
  // override would still close the popup and show up as a wrong count.
  world.Frames(200);
  if (GetParam().framesUntilClosed) {
    ASSERT_EQ(closedAt.size(), 1u);
    // The count is the setting plus one, since the first Update falls in the frame after the show:
    // 5 gives 6, and an override of 2 gives 3.
    EXPECT_EQ(closedAt[0] - shownAt, *GetParam().framesUntilClosed);
    EXPECT_EQ(popup->Modal(), nullptr);
  } else {
    EXPECT_TRUE(closedAt.empty());
    EXPECT_NE(popup->Modal(), nullptr);
  }
}

// Shown between frames, the popup's first Update is the next frame's: 0 accepts there.
INSTANTIATE_TEST_SUITE_P(
    Settings, AutomaticAcceptance,
    ::testing::Values(AutoAcceptCase{"NeverWithoutASetting", "{}", std::nullopt, std::nullopt},
                      AutoAcceptCase{"AtOnceFromTheDevice", R"({"privacyPopupAutoAcceptFrames": 0})", std::nullopt, 1},
                      AutoAcceptCase{"AfterFiveFramesFromTheDevice", R"({"privacyPopupAutoAcceptFrames": 5})",
                                     std::nullopt, 6},
                      AutoAcceptCase{"TheAppOverridesTheDevice", R"({"privacyPopupAutoAcceptFrames": 90})", 2, 3}),
    [](const ::testing::TestParamInfo<AutoAcceptCase>& info) { return std::string(info.param.name); });

TEST_F(PrivacyPopupTest, TheBackKeyShowsTheCancelMessageAndThePopupStays) {
  Show();
  world.Frame();
  EXPECT_FALSE(popup->Modal()->cancelMessageText()->gameObject().activeSelf());
  // Escape plays the part of the back key: it reveals the hidden cancel text and sends no message.
  world.script().PressKey(engine::KeyCode::Escape);
  world.Frames(2);
  ASSERT_NE(popup->Modal(), nullptr);
  const engine::Text* cancel = popup->Modal()->cancelMessageText();
  EXPECT_TRUE(cancel->gameObject().activeInHierarchy());
  EXPECT_EQ(cancel->text, "You need to accept first.");
  EXPECT_TRUE(closedAt.empty());
}

TEST_F(PrivacyPopupTest, ASecondShowWhileOpenReplacesTheTextsOfTheOneModal) {
  Show();
  popup->ShowTosAndPrivacyPolicyPopup("Second", "Again", "T", "P", "OK", kTerms, kPrivacy, "");
  world.Frame();
  ASSERT_EQ(world.scene().FindObjectsOfType<PrivacyPopupModal>().size(), 1u);
  EXPECT_EQ(popup->Modal()->texts().title, "Second");
  // Both calls are listed although they share one modal, and accepting that modal sends one
  // message for the two.
  EXPECT_EQ(popup->Shown().size(), 2u);
  popup->Modal()->Accept();
  world.Frame();
  EXPECT_EQ(closedTexts, (std::vector<std::string>{"accepted"}));
}

TEST_F(PrivacyPopupTest, AModalInASceneWithoutAnEventSystemBringsItsOwn) {
  // The frame after this call lets the removal take effect, so the scene is without an event
  // system when the popup is shown.
  engine::Destroy(engine::EventSystem::current());
  world.Frame();
  ASSERT_EQ(engine::EventSystem::current(), nullptr);
  Show();
  world.Frame();
  ASSERT_NE(engine::EventSystem::current(), nullptr);
  // This tap can work only through the event system that the modal brought along.
  Tap(CentreOf(*popup->Modal()->acceptButton()));
  EXPECT_EQ(closedAt.size(), 1u);
  EXPECT_EQ(engine::EventSystem::current(), nullptr) << "it leaves with the modal";
}

}  // namespace
