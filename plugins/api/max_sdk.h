#pragma once
// The ad-mediation SDK (AppLovin MAX) as its bridge publishes it: one SDK key, an
// initialisation with a completion callback, one rewarded video, one interstitial and one
// banner per ad unit id, and callbacks raised on the main thread. The SDK's provider is the
// only caller; the desktop stand-in is plugins/mediation/, and a test may register a double.
//
// Callbacks are events of the SDK object (MaxSdkCallbacks): a subscriber keeps its token and
// removes it when it goes, so a callback that comes later reaches nobody.
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace plugins {

struct MaxSdkConfiguration {
  bool isSuccessfullyInitialized = true;
  std::string countryCode{};
};

// What the network tells of one ad; revenue in US dollars, negative when unknown.
struct MaxAdInfo {
  std::string adUnitIdentifier{};
  std::string adFormat{};
  std::string networkName{};
  std::string networkPlacement{};
  std::string placement{};
  std::string creativeIdentifier{};
  double revenue = -1.0;
};

struct MaxErrorInfo {
  int code = 0;
  std::string message{};
};

struct MaxReward {
  std::string label{};
  int amount = 0;
};

enum class MaxBannerPosition { TopCenter = 0, BottomCenter = 1 };

// Per format, the events carry the ad unit id first.
struct MaxRewardedCallbacks {
  engine::Event<std::string, MaxAdInfo> OnAdLoadedEvent;
  engine::Event<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
  engine::Event<std::string, MaxErrorInfo, MaxAdInfo> OnAdDisplayFailedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdDisplayedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdClickedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdHiddenEvent;
  engine::Event<std::string, MaxReward, MaxAdInfo> OnAdReceivedRewardEvent;
  engine::Event<std::string, MaxAdInfo> OnAdRevenuePaidEvent;
};

struct MaxInterstitialCallbacks {
  engine::Event<std::string, MaxAdInfo> OnAdLoadedEvent;
  engine::Event<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
  engine::Event<std::string, MaxErrorInfo, MaxAdInfo> OnAdDisplayFailedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdDisplayedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdClickedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdHiddenEvent;
  engine::Event<std::string, MaxAdInfo> OnAdRevenuePaidEvent;
};

struct MaxBannerCallbacks {
  engine::Event<std::string, MaxAdInfo> OnAdLoadedEvent;
  engine::Event<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdClickedEvent;
  engine::Event<std::string, MaxAdInfo> OnAdRevenuePaidEvent;
};

struct MaxRewardedInterstitialCallbacks {
  engine::Event<std::string, MaxAdInfo> OnAdRevenuePaidEvent;
};

struct MaxSdkCallbacks {
  engine::Event<MaxSdkConfiguration> OnSdkInitializedEvent;
  MaxRewardedCallbacks Rewarded;
  MaxInterstitialCallbacks Interstitial;
  MaxBannerCallbacks Banner;
  MaxRewardedInterstitialCallbacks RewardedInterstitial;
};

class IMaxSdk {
 public:
  static constexpr std::string_view kClassName = "com.applovin.mediation.MaxSdk";

  virtual ~IMaxSdk() = default;

  virtual MaxSdkCallbacks& Callbacks() = 0;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitIdentifier) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitIdentifier) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement) = 0;

  virtual void LoadInterstitial(const std::string& adUnitIdentifier) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitIdentifier) = 0;
  virtual void ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement) = 0;

  virtual void CreateBanner(const std::string& adUnitIdentifier, MaxBannerPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnitIdentifier) = 0;
  virtual void HideBanner(const std::string& adUnitIdentifier) = 0;
};

}  // namespace plugins
