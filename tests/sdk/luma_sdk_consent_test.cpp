/*
 * Checks when the task returned by ShowConsent ends, with and without a consent service. With one
 * registered, the task follows the view's own task, which the test completes by hand; without one
 * it is complete on return.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/core.h"
#include "framework/core/i_service.h"
#include "framework/privacy/i_consent_service.h"
#include "sdk/luma_sdk.h"
#include "tests/sdk/sdk_test_world.h"

namespace Tarnwell::HyperCasual {
namespace {

using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;
using Velmora::Privacy::ConsentViewResult;

// A consent service whose questions stay open until the test answers them.
class PendingConsentService final : public Velmora::Initialization::IService,
                                    public Velmora::Privacy::IConsentService {
 public:
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  void Deinitialize() override {}

  engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return changed; }
  ConsentStatus GetConsentStatus(ConsentType) override { return ConsentStatus::Unknown; }
  void SetConsentStatus(ConsentType, ConsentStatus) override {}
  // The question is noted before the task is handed out, so a test can inspect it while the view
  // is still open.
  engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentType) override {
    asked.push_back(consentType);
    return answer.task();
  }
  engine::Task<ConsentViewResult> OpenConsentManagementAsync() override { return answer.task(); }

  engine::Event<ConsentType, ConsentStatus> changed;
  std::vector<ConsentType> asked;
  // Both view methods hand out the task of this one source, so a single SetResult ends whatever
  // waits on either.
  engine::TaskCompletionSource<ConsentViewResult> answer;
};

using LumaSdkConsentTest = sdktest::SdkTest;

TEST_F(LumaSdkConsentTest, ShowConsentAsksForThePrivacyPolicyAndAnalyticsAndEndsWhenTheViewCloses) {
  auto& consent = Velmora::Core::RegisterService<PendingConsentService, Velmora::Privacy::IConsentService>();
  Velmora::Core::Initialize();

  engine::Task<void> shown = LumaSDK::ShowConsent();
  // Both types are combined into one value, so the player sees one question and not two.
  EXPECT_EQ(consent.asked, (std::vector<ConsentType>{ConsentType::PrivacyPolicy | ConsentType::Analytics}));
  // A few frames pass to show that the task does not end by itself.
  world.Frames(3);
  EXPECT_FALSE(shown.IsCompleted());
  // The result names one of the two types asked for and still ends the task, within this call and
  // without a further frame.
  consent.answer.SetResult(ConsentViewResult({{ConsentType::PrivacyPolicy, ConsentStatus::Granted}}));
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_FALSE(shown.IsFaulted());

  // Shutting down here keeps the service from reaching the next test, which requires that none is
  // registered.
  Velmora::Core::ShutDown();
}

TEST_F(LumaSdkConsentTest, ShowConsentWithoutAConsentServiceEndsAtOnce) {
  ASSERT_EQ(Velmora::Core::GetService<Velmora::Privacy::IConsentService>(), nullptr);
  engine::Task<void> shown = LumaSDK::ShowConsent();
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_FALSE(shown.IsFaulted());
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
