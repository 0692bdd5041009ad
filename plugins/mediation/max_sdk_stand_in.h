#pragma once
// The desktop's mediation network behind IMaxSdk: it initialises, loads and fills ads with
// the latency, fill rate, display failures and revenue of the simulation settings
// (mediation_simulation.h), draws them in the game window (max_ad_overlay.h) and raises the
// SDK's callbacks on the main thread, in the order a network does: loaded or load failed;
// displayed and revenue paid, or display failed; the reward at the video's end; clicked;
// hidden when the ad is closed.
//
// Everything runs on real time, in the frame loop of the active scene (a small driver object
// "MaxSdk" there), so a run with a fixed frame time and seed gives the same ads every time.
// Every call is recorded for tests. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "plugins/api/max_sdk.h"
#include "plugins/mediation/max_ad_overlay.h"
#include "plugins/mediation/max_sdk_driver.h"
#include "plugins/mediation/mediation_simulation.h"

namespace plugins {

class MaxSdkStandIn final : public IMaxSdk, public std::enable_shared_from_this<MaxSdkStandIn> {
 public:
  static const std::shared_ptr<MaxSdkStandIn>& Shared();

  MaxSdkCallbacks& Callbacks() override { return callbacks_; }
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() override { return initialized_; }
  void SetUserId(const std::string& userId) override;
  void SetHasUserConsent(bool hasUserConsent) override;
  void SetDoNotSell(bool doNotSell) override;

  void LoadRewardedAd(const std::string& adUnitIdentifier) override;
  bool IsRewardedAdReady(const std::string& adUnitIdentifier) override;
  void ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement) override;

  void LoadInterstitial(const std::string& adUnitIdentifier) override;
  bool IsInterstitialReady(const std::string& adUnitIdentifier) override;
  void ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement) override;

  void CreateBanner(const std::string& adUnitIdentifier, MaxBannerPosition position) override;
  void ShowBanner(const std::string& adUnitIdentifier) override;
  void HideBanner(const std::string& adUnitIdentifier) override;

  // The seed used when the settings file names none (the app passes the run's seed).
  void SetDefaultSeed(std::uint32_t seed) { defaultSeed_ = seed; }
  // Ads close themselves shortly after the player could have closed them (headless runs).
  void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }
  // Replaces the settings file for the next InitializeSdk (tests); none reads the file.
  void UseSimulation(std::optional<MediationSimulation> simulation) { override_ = std::move(simulation); }

  const MediationSimulation& simulation() const { return simulation_; }
  const std::vector<std::string>& RecordedCalls() const { return calls_; }
  int Clicks() const { return clicks_; }
  // The banner drawn now, or null.
  MaxAdOverlay* BannerOverlay() const { return bannerOverlay_.get(); }
  // Forgets everything (tests), callbacks' subscribers included.
  void Reset();

  // Runs what is due; the driver calls it once per frame.
  void Tick();

 private:
  enum class SlotState { Empty, Loading, Ready, Showing };
  struct Slot {
    SlotState state = SlotState::Empty;
    MaxAdInfo info{};
  };
  struct Banner {
    bool created = false;
    bool loaded = false;
    bool wanted = false;
    MaxAdInfo info{};
    double nextRefresh = 0.0;
  };
  struct Scheduled {
    double due = 0.0;
    std::uint64_t order = 0;
    std::function<void()> action;
  };

  void EnsureDriver();
  void After(double seconds, std::function<void()> action);
  double Draw();
  MaxAdInfo DrawAd(const std::string& adUnit, const char* format, const std::string& placement);
  double RevenueOf(const MaxAdInfo& info) const;
  void Load(std::map<std::string, Slot>& slots, const std::string& adUnit, const char* format, bool rewarded);
  void Show(const std::string& adUnit, const std::string& placement, bool rewarded);
  void CloseFullscreen(const std::string& adUnit, bool rewarded);
  void LoadBanner(const std::string& adUnit);
  void ShowBannerOverlay(const std::string& adUnit);
  void Record(std::string call) { calls_.push_back(std::move(call)); }

  MaxSdkCallbacks callbacks_;
  std::optional<MediationSimulation> override_;
  MediationSimulation simulation_;
  std::uint32_t defaultSeed_ = 1;
  std::mt19937 random_{1};
  bool autoClose_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  std::map<std::string, Slot> rewarded_;
  std::map<std::string, Slot> interstitials_;
  std::map<std::string, Banner> banners_;
  std::vector<Scheduled> scheduled_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t nextCreative_ = 0;
  std::vector<std::string> calls_;
  int clicks_ = 0;
  std::uint64_t generation_ = 0;
  engine::Ref<MaxSdkDriver> driver_;
  engine::Ref<MaxAdOverlay> fullscreenOverlay_;
  engine::Ref<MaxAdOverlay> bannerOverlay_;
};

}  // namespace plugins
