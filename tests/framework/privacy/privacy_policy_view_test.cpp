/*
 * Drives the privacy policy view against a popup that records its calls, and checks what reaches
 * the popup, what the returned task holds and what is logged. A test opens the view, reads the
 * recorded texts, sends the popup's close message by proxy name and runs a frame before it looks
 * for the answer. The fixture fills state shared by the whole process (native plugins,
 * configuration, core services, text lookup), so its set-up and tear-down order matters. The later
 * tests put the consent service in front of the view, first with the desktop popup, then stopping
 * the service while a question is open.
 */
#include "framework/privacy/privacy_policy_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/native/native_plugins.h"
#include "plugins/api/native_privacy_popup.h"
#include "engine/platform/native/native_proxy_utility.h"
#include "engine/platform/native/native_receivers.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/privacy/advertising_identifier_consent_view.h"
#include "framework/privacy/application_metadata_service.h"
#include "framework/privacy/consent_service.h"
#include "framework/privacy/privacy_text_localization.h"
#include "plugins/privacy/privacy_popup.h"
#include "tests/framework/privacy/consent_test_support.h"

namespace consenttest {
namespace {

using engine::LogType;
using Velmora::Privacy::AdvertisingIdentifierConsentView;
using Velmora::Privacy::PrivacyPolicyView;
using Velmora::Privacy::PrivacyTextLocalization;

constexpr ConsentType kPolicy = ConsentType::PrivacyPolicy;
constexpr ConsentType kAnalytics = ConsentType::Analytics;

// Records what the view asks of the native popup; the test closes it.
class RecordingPopup final : public plugins::INativePrivacyPopup {
 public:
  void ConfigureTosAndPrivacyPolicyPopup(bool pause) override { configured.push_back(pause); }
  void ShowTosAndPrivacyPolicyPopup(const std::string& title, const std::string& description,
                                    const std::string& termsButton, const std::string& privacyButton,
                                    const std::string& acknowledgeButton, const std::string& termsUrl,
                                    const std::string& privacyUrl, const std::string& cancelMessage) override {
    // The tests read these by position: 0 is the title, 5 the terms address and 6 the privacy
    // address. Reordering the list breaks their indices.
    shown.push_back(
        {title, description, termsButton, privacyButton, acknowledgeButton, termsUrl, privacyUrl, cancelMessage});
  }

  std::vector<bool> configured;
  std::vector<std::vector<std::string>> shown;
};

// Plays the native side: the message goes to the view's proxy object by name, not to a view
// instance, so it can also be sent when no view is listening. The tests run a frame afterwards
// before they expect the task to be completed.
void Close() {
  engine::NativeReceivers::SendMessage(std::string(PrivacyPolicyView::ProxyObjectName), "NativePopupClosed", "");
}

class PrivacyPolicyViewTest : public ConsentTest {
 protected:
  // The popup, both configuration nodes and the metadata service are in place before Core is
  // initialized. The member initializer of popup has run by the time this body starts, so the
  // registered pointer is not null.
  PrivacyPolicyViewTest() {
    engine::NativePlugins::Register<plugins::INativePrivacyPopup>(popup);
    // An empty node still counts as present: the built-in texts are used, but without the warning
    // that a missing node brings.
    WriteConfig("core.default_pp_screen", "{}");
    WriteConfig("core_applicationMetadata",
                R"({"privacyPolicyUrl": "https://pennow.example/privacy", "termsOfServiceUrl": "https://pennow.example/terms"})");
    Velmora::Core::RegisterService<Velmora::Metadata::ApplicationMetadataService,
                                   Velmora::Metadata::IApplicationMetadataService>();
    Velmora::Core::Initialize();
  }
  // Undoes the registrations that outlive a test object. Without this, a lookup connected by one
  // test would still translate the texts of the next. The body runs before popup and the base
  // fixture's world are destroyed.
  ~PrivacyPolicyViewTest() override {
    Velmora::Core::ShutDown();
    PrivacyTextLocalization::Connect(nullptr);
    engine::NativePlugins::Unregister(plugins::INativePrivacyPopup::kClassName);
  }

  static bool ProxyExists() {
    return engine::NativeProxyUtility::FindNativeProxy(std::string(PrivacyPolicyView::ProxyObjectName)) != nullptr;
  }

  std::shared_ptr<RecordingPopup> popup = std::make_shared<RecordingPopup>();
};

// One type starts Denied and the other Unknown, and both come back Granted, in the order asked:
// the answer does not depend on the earlier status.
TEST_F(PrivacyPolicyViewTest, ThePopupGetsItsEightTextsInOrderAndClosingGrantsExactlyTheAskedTypes) {
  PrivacyPolicyView view;
  engine::Task<ConsentViewResult> shown =
      view.Show({{kPolicy, ConsentStatus::Denied}, {kAnalytics, ConsentStatus::Unknown}});
  EXPECT_EQ(popup->configured, (std::vector<bool>{true}));
  // An ASSERT, since indexing an empty list in the next check would be undefined behaviour.
  ASSERT_EQ(popup->shown.size(), 1u);
  EXPECT_EQ(popup->shown[0],
            (std::vector<std::string>{"Important Notice",
                                      "I confirm I have read and accept the Privacy Policy and Terms of Service.",
                                      "Terms of Service", "Privacy Policy", "Accept & Continue",
                                      "https://pennow.example/terms", "https://pennow.example/privacy",
                                      "You need to accept the privacy policy first."}));
  EXPECT_TRUE(ProxyExists());
  world.Frames(3);
  EXPECT_FALSE(Completed(shown)) << "only the popup's answer closes the view";

  Close();
  world.Frame();
  ASSERT_TRUE(Completed(shown));
  EXPECT_EQ(shown.GetResult().ConsentsStates(),
            (std::vector<ConsentState>{{kPolicy, ConsentStatus::Granted}, {kAnalytics, ConsentStatus::Granted}}));
  // The proxy goes away with the answer, which is why a further close message has no receiver.
  EXPECT_FALSE(ProxyExists());
}

TEST_F(PrivacyPolicyViewTest, WithoutItsNodeThePopupShowsTheBuiltInTextsAndSaysSo) {
  // The constructor wrote this file, so it has to be deleted here; clearing the cache then makes
  // the store look at the folder again instead of serving a node it may already hold.
  std::filesystem::remove(configRoot_ / "core.default_pp_screen.json");
  Velmora::Config::ConfigStore::ClearCache();
  PrivacyPolicyView view;
  engine::Task<ConsentViewResult> shown = view.Show({{kPolicy, ConsentStatus::Unknown}});
  ASSERT_EQ(popup->shown.size(), 1u);
  EXPECT_EQ(popup->shown[0][0], "Important Notice");
  EXPECT_EQ(popup->configured, (std::vector<bool>{true}));
  // Compares the whole list of warnings, so an additional warning fails the test too.
  EXPECT_EQ(world.log().Messages(LogType::Warning),
            (std::vector<std::string>{"PrivacyPolicyView: the configuration node 'core.default_pp_screen' is missing; "
                                      "the popup uses its built-in texts (add 'core.default_pp_screen.json' to the "
                                      "configuration)"}));
  Close();
  world.Frame();
  EXPECT_TRUE(Completed(shown));
}

TEST_F(PrivacyPolicyViewTest, TheConfiguredTextsAndPauseChoiceReachThePopup) {
  // Replaces the empty node from the constructor. The two addresses are not part of it: they still
  // come from the metadata node.
  WriteConfig("core.default_pp_screen", R"({"pauseGameWhenDisplayingPopup": false, "popupTitle": "Hello",
      "popupContent": "Read this", "privacyPolicyButtonLabel": "PP", "termsOfServiceButtonLabel": "ToS",
      "acknowledgeButtonLabel": "OK", "cancelMessage": "Please accept"})");
  PrivacyPolicyView view;
  engine::Task<ConsentViewResult> shown = view.Show({{kPolicy, ConsentStatus::Unknown}});
  EXPECT_EQ(popup->configured, (std::vector<bool>{false}));
  ASSERT_EQ(popup->shown.size(), 1u);
  EXPECT_EQ(popup->shown[0], (std::vector<std::string>{"Hello", "Read this", "ToS", "PP", "OK",
                                                       "https://pennow.example/terms", "https://pennow.example/privacy",
                                                       "Please accept"}));
  Close();
  world.Frame();
  EXPECT_TRUE(Completed(shown));
}

TEST_F(PrivacyPolicyViewTest, TextsAreTranslatedWhenLocalisationIsConnectedAndOtherwiseShownAsConfigured) {
  // The configured text itself is the lookup key. Returning nullopt means no translation, so text
  // 1 stays in English while texts 0 and 4 change.
  PrivacyTextLocalization::Connect([](const std::string& key) -> std::optional<std::string> {
    if (key == "Important Notice") return "중요 공지";
    if (key == "Accept & Continue") return "동의하고 계속";
    return std::nullopt;
  });
  PrivacyPolicyView view;
  engine::Task<ConsentViewResult> shown = view.Show({{kPolicy, ConsentStatus::Unknown}});
  ASSERT_EQ(popup->shown.size(), 1u);
  EXPECT_EQ(popup->shown[0][0], "중요 공지");
  EXPECT_EQ(popup->shown[0][1], "I confirm I have read and accept the Privacy Policy and Terms of Service.");
  EXPECT_EQ(popup->shown[0][4], "동의하고 계속");
  EXPECT_EQ(popup->shown[0][5], "https://pennow.example/terms");
  Close();
  world.Frame();
  EXPECT_TRUE(Completed(shown));
}

TEST_F(PrivacyPolicyViewTest, ASecondShowWhileThePopupIsOpenIsAnError) {
  PrivacyPolicyView view;
  engine::Task<ConsentViewResult> first = view.Show({{kPolicy, ConsentStatus::Unknown}});
  engine::Task<ConsentViewResult> second = view.Show({{kPolicy, ConsentStatus::Unknown}});
  // No frame has run yet, so the refusal must be there as soon as Show returns. The first question
  // stays open and is still answered by the close below.
  ASSERT_TRUE(Completed(second));
  EXPECT_EQ(second.GetResult().Error(), "Can't show multiple consent screens at once");
  EXPECT_EQ(popup->shown.size(), 1u);
  Close();
  world.Frame();
  EXPECT_TRUE(Completed(first));
}

TEST_F(PrivacyPolicyViewTest, ClosingThePopupTwiceAnswersTheQuestionOnce) {
  PrivacyPolicyView view;
  int answers = 0;
  engine::Task<ConsentViewResult> shown = view.Show({{kPolicy, ConsentStatus::Unknown}});
  shown.OnCompleted([&] { ++answers; });
  Close();
  // Sent with no frame in between. The first message answers the question; this one is dropped and
  // accounts for the single warning expected below.
  Close();
  world.Frames(2);
  EXPECT_EQ(answers, 1);
  const std::vector<std::string> warnings = world.log().Messages(LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
  EXPECT_NE(warnings[0].find("'NativePopupClosed' for object 'core_default_pp_tos_view' dropped"), std::string::npos)
      << warnings[0];
}

TEST_F(PrivacyPolicyViewTest, WithoutTheMetadataServiceThePopupShowsNoAddressesAndSaysWhy) {
  // Takes away the metadata service that the constructor registered. The destructor calls ShutDown
  // again, so it has to tolerate a second call.
  Velmora::Core::ShutDown();
  PrivacyPolicyView view;
  engine::Task<ConsentViewResult> shown = view.Show({{kPolicy, ConsentStatus::Unknown}});
  ASSERT_EQ(popup->shown.size(), 1u);
  EXPECT_EQ(popup->shown[0][5], "");
  EXPECT_EQ(popup->shown[0][6], "");
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{
                "PrivacyPolicyView: no IApplicationMetadataService is registered, so the popup shows no privacy "
                "policy or terms of service address; register ApplicationMetadataService with Velmora::Core"}));
  // Missing addresses are reported as an error but do not block the view: closing still answers
  // the question.
  Close();
  world.Frame();
  EXPECT_TRUE(Completed(shown));
}

TEST_F(PrivacyPolicyViewTest, TheAdvertisingIdentifierViewShowsNothingAndAnswersWhatItWasGiven) {
  AdvertisingIdentifierConsentView view;
  EXPECT_EQ(view.SupportedConsentTypes(), ConsentType::AdvertisingIdentifier);
  // Denied is chosen because the policy view would turn it into Granted; here it has to come back
  // unchanged, and without a frame.
  const std::vector<ConsentState> given{{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}};
  engine::Task<ConsentViewResult> shown = view.Show(given);
  ASSERT_TRUE(Completed(shown));
  EXPECT_EQ(shown.GetResult().ConsentsStates(), given);
  EXPECT_TRUE(popup->shown.empty());
}

// The consent service with the privacy view and the desktop popup: one acceptance of the one
// modal answers two questions that were open at the same time, each exactly once.
TEST_F(PrivacyPolicyViewTest, OneAcceptanceOfTheDesktopPopupAnswersTwoOpenQuestionsOnceEach) {
  engine::NativePlugins::Register<plugins::INativePrivacyPopup>(plugins::PrivacyPopup::Shared());
  // The shared popup is not owned by the fixture, so entries from earlier use could remain and
  // upset the count of two below.
  plugins::PrivacyPopup::Shared()->ClearShown();
  WriteConfig("consent", R"({"consentTypeViewConfigurations": [
      {"consentType": 3, "consentViewTypeName": "PrivacyPolicyView", "askForConsentAutomatically": false}],
      "consentStatusDataTypeName": "PreferencesConsentStatusData"})");
  Velmora::Privacy::ConsentService service;
  std::vector<std::pair<ConsentType, ConsentStatus>> events;
  service.ConsentStatusChanged().Add([&](ConsentType type, ConsentStatus status) { events.emplace_back(type, status); });
  service.Initialize();
  world.Frames(3);
  // Drops whatever was announced during initialization, so the count below covers only the two
  // questions.
  events.clear();

  int answers = 0;
  engine::Task<ConsentViewResult> first = service.AskForConsentAsync(kPolicy);
  engine::Task<ConsentViewResult> second = service.AskForConsentAsync(kAnalytics);
  first.OnCompleted([&] { ++answers; });
  second.OnCompleted([&] { ++answers; });
  world.Frame();
  // Both questions reach the popup, yet there is one modal to accept.
  EXPECT_EQ(plugins::PrivacyPopup::Shared()->Shown().size(), 2u);
  plugins::PrivacyPopupModal* modal = plugins::PrivacyPopup::Shared()->Modal();
  ASSERT_NE(modal, nullptr);
  modal->Accept();
  world.Frames(3);

  EXPECT_EQ(answers, 2);
  EXPECT_EQ(plugins::PrivacyPopup::Shared()->Modal(), nullptr);
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Granted);
  EXPECT_EQ(service.GetConsentStatus(kAnalytics), ConsentStatus::Granted);
  // Both questions saw Unknown when they asked, so each announces its own answer.
  EXPECT_EQ(events.size(), 4u);
  // Neither question may leave a close message without a receiver, which would be logged as a
  // warning.
  EXPECT_EQ(world.log().Messages(LogType::Warning), std::vector<std::string>{});
}

// A question still open when the consent service stops: the popup's view is dropped with the
// service, and the coroutines waiting on the question are released instead of kept forever.
enum class ServiceStop { Deinitialize, Destroy };

class PrivacyPolicyQuestionWhenTheServiceStops : public PrivacyPolicyViewTest,
                                                 public ::testing::WithParamInterface<ServiceStop> {};

// Lives inside a coroutine to show when its frame ends, whether it ran to the end or was destroyed
// while suspended.
struct DestroyedMark {
  int* destroyed;
  ~DestroyedMark() { ++*destroyed; }
};

// The question is taken by value, so the coroutine frame holds its own copy. The counters are
// references and must outlive the frame. A frame destroyed while waiting gives destroyed 1 and
// resumed 0; a normal finish gives 1 and 1.
engine::Task<void> AwaitsTheQuestion(engine::Task<ConsentViewResult> question, int& destroyed, int& resumed) {
  const DestroyedMark mark{&destroyed};
  co_await question;
  ++resumed;
}

TEST_P(PrivacyPolicyQuestionWhenTheServiceStops, IsReleasedUnansweredAndALateCloseResumesNothing) {
  WriteConfig("consent", R"({"consentTypeViewConfigurations": [
      {"consentType": 1, "consentViewTypeName": "PrivacyPolicyView", "askForConsentAutomatically": false}],
      "consentStatusDataTypeName": "PreferencesConsentStatusData"})");
  // Held by pointer so that the Destroy case can end the service in the middle of the test.
  auto service = std::make_unique<Velmora::Privacy::ConsentService>();
  service->Initialize();
  world.Frames(3);
  int destroyed = 0;
  int resumed = 0;
  engine::Task<ConsentViewResult> question = service->AskForConsentAsync(kPolicy);
  engine::Task<void> waiting = AwaitsTheQuestion(question, destroyed, resumed);
  world.Frame();
  ASSERT_EQ(popup->shown.size(), 1u);
  // Proves the coroutine is still suspended here, so the count of 1 below can only come from
  // stopping the service.
  ASSERT_EQ(destroyed, 0);

  if (GetParam() == ServiceStop::Deinitialize) {
    service->Deinitialize();
  } else {
    service.reset();
  }
  // Checked before another frame runs: the waiting coroutine must be released within the stop call
  // itself.
  EXPECT_EQ(destroyed, 1);
  Close();
  world.Frames(2);
  EXPECT_EQ(resumed, 0);
  EXPECT_FALSE(Completed(question));
  EXPECT_FALSE(Completed(waiting));
  // The pointer is null in the Destroy case. After Deinitialize the service can still be asked,
  // and the late close must not have granted anything.
  if (service) {
    EXPECT_EQ(service->GetConsentStatus(kPolicy), ConsentStatus::Unknown);
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, PrivacyPolicyQuestionWhenTheServiceStops,
                         ::testing::Values(ServiceStop::Deinitialize, ServiceStop::Destroy),
                         [](const auto& info) {
                           // Becomes the suffix of the test name, where GoogleTest requires unique
                           // names without spaces or punctuation.
                           return std::string(info.param == ServiceStop::Deinitialize ? "Deinitialized" : "Destroyed");
                         });

}  // namespace
}  // namespace consenttest
