#include "sdk/luma_sdk.h"

#include <functional>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "framework/core/core.h"
#include "framework/privacy/i_consent_service.h"
#include "sdk/analytics/firebase_binding.h"

namespace Tarnwell::HyperCasual {
namespace {

// Facade state, main thread only. The instance is a Ref, so it reads as none once the
// scene that held it has ended.
engine::Ref<LumaSDK> g_instance;
bool g_initializationComplete = false;
RewardedOutcomeListener g_rewardedListener;

}  // namespace

void LumaSDK::StartLumaSDK() {
  if (g_instance) return;
  engine::Scene* scene = engine::Scene::Active();
  if (scene == nullptr) return;
  engine::GameObject& object = scene->CreateObject(kObjectName);
  g_instance = engine::Ref<LumaSDK>(object.AddComponent<LumaSDK>());
}

LumaSDK* LumaSDK::Instance() {
  if (!g_instance) StartLumaSDK();
  return g_instance.get();
}

bool LumaSDK::InitializationComplete() { return g_initializationComplete; }

// The banner and interstitial mechanisms have nothing to serve without an ad network or
// house ads, so asking only starts the SDK, as every instance operation does.
void LumaSDK::ShowBanner() { Instance(); }

void LumaSDK::HideBanner() { Instance(); }

void LumaSDK::ShowInterstitial(const std::string&) { Instance(); }

// The placement only names the request to an ad source, and there is none to serve it.
void LumaSDK::ShowRewarded(const std::string&) {
  LumaSDK* sdk = Instance();
  if (sdk == nullptr) {
    engine::Debug::LogError(
        "LumaSDK: ShowRewarded was called with no active scene, so no ending will be reported and a paused "
        "game stays paused; call the SDK from game code inside the frame loop");
    return;
  }
  sdk->StartCoroutine(sdk->FailRewardedAtEndOfFrame());
}

engine::Routine LumaSDK::FailRewardedAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  ReportRewardedOutcome(RewardedOutcome::Fail);
}

void LumaSDK::SetRewardedListener(RewardedOutcomeListener listener) { g_rewardedListener = std::move(listener); }

void LumaSDK::ReportRewardedOutcome(RewardedOutcome outcome) {
  // Copied first: the handler may replace the listener while it runs.
  std::function<void()> handler;
  const engine::Event<>* event = nullptr;
  switch (outcome) {
    case RewardedOutcome::Success:
      handler = g_rewardedListener.onSuccess;
      event = &VideoSuccessEvent;
      break;
    case RewardedOutcome::Fail:
      handler = g_rewardedListener.onFail;
      event = &VideoFailEvent;
      break;
    case RewardedOutcome::Canceled:
      handler = g_rewardedListener.onCanceled;
      event = &VideoCancelEvent;
      break;
  }
  if (event == nullptr) return;
  if (handler) handler();
  event->Invoke();
}

void LumaSDK::SendEvent(const std::string& name) { FirebaseBinding::LogEvent(name); }

void LumaSDK::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
  FirebaseBinding::LogEvent(name, parameters);
}

void LumaSDK::SetProperty(const std::string& propertyName, const std::string& propertyValue) {
  FirebaseBinding::SetProperty(propertyName, propertyValue);
}

engine::Task<void> LumaSDK::ShowConsent() {
  using Velmora::Privacy::ConsentType;
  auto* consent = Velmora::Core::GetService<Velmora::Privacy::IConsentService>();
  if (consent == nullptr) co_return;
  co_await consent->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics);
}

}  // namespace Tarnwell::HyperCasual
