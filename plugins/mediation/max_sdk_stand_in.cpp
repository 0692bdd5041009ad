/*
 * Simulates an ad mediation SDK on the real-time clock: calls are recorded, and the results of
 * loads and full-screen shows are queued by After and run by Tick once they are due. Full-screen
 * ads move through a slot per ad unit, from loading to ready, showing and empty, while banners
 * keep created, wanted and loaded flags and are reloaded on a timer. Fill, display failures and
 * the network are drawn from one seeded generator, so their results depend on the order of calls.
 * MaxAdOverlay draws the ads, and its callbacks carry the generation they were made in.
 */
#include "plugins/mediation/max_sdk_stand_in.h"

#include <algorithm>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace plugins {
namespace {

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

constexpr const char* kRewardedFormat = "REWARDED";
constexpr const char* kInterstitialFormat = "INTER";
constexpr const char* kBannerFormat = "BANNER";

}  // namespace

void MaxSdkDriver::Update() { MaxSdkStandIn::Shared()->Tick(); }

const std::shared_ptr<MaxSdkStandIn>& MaxSdkStandIn::Shared() {
  static const std::shared_ptr<MaxSdkStandIn> shared = std::make_shared<MaxSdkStandIn>();
  return shared;
}

void MaxSdkStandIn::Reset() {
  // Overlays of the old run may still close later (their scene goes after this); the
  // generation keeps their callbacks away from the fresh state.
  ++generation_;
  callbacks_ = MaxSdkCallbacks{};
  override_.reset();
  simulation_ = {};
  defaultSeed_ = 1;
  random_.seed(1);
  autoClose_ = false;
  initialized_ = false;
  initializing_ = false;
  rewarded_.clear();
  interstitials_.clear();
  banners_.clear();
  // Queued actions carry no generation, so they have to be dropped here; an old load would
  // otherwise answer into the new run.
  scheduled_.clear();
  nextOrder_ = 0;
  nextCreative_ = 0;
  calls_.clear();
  clicks_ = 0;
  driver_ = {};
  fullscreenOverlay_ = {};
  bannerOverlay_ = {};
}

// After calls this each time, so a driver is made anew in the active scene once the old reference
// is empty. With no scene the action is still queued, and waits until a driver exists to tick it.
void MaxSdkStandIn::EnsureDriver() {
  if (driver_) return;
  engine::Scene* scene = engine::Scene::Active();
  if (scene == nullptr) {
    engine::Debug::LogError("MaxSdk: no scene is running, so no ad callback will come; call the SDK from the frame loop");
    return;
  }
  driver_ = engine::Ref<MaxSdkDriver>(scene->CreateObject(MaxSdkDriver::kObjectName).AddComponent<MaxSdkDriver>());
}

void MaxSdkStandIn::After(double seconds, std::function<void()> action) {
  EnsureDriver();
  scheduled_.push_back({Now() + seconds, nextOrder_++, std::move(action)});
}

void MaxSdkStandIn::Tick() {
  const double now = Now();
  std::vector<Scheduled> due;
  std::vector<Scheduled> later;
  // Entries move into local lists before any action runs, since an action may call After, whose
  // push_back would break a loop over scheduled_.
  for (Scheduled& entry : scheduled_) (entry.due <= now ? due : later).push_back(std::move(entry));
  scheduled_ = std::move(later);
  // std::sort does not keep equal elements in place, so the order number decides ties: of two
  // entries due at 2.0, number 7 runs before number 8, while number 9 due at 1.9 precedes both.
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // Actions may schedule more; those wait for a later tick, as a network's callbacks would.
  for (Scheduled& entry : due) entry.action();

  for (auto& [adUnit, banner] : banners_) {
    // Only a wanted banner that has loaded is refreshed, and only while a banner overlay is up.
    // LoadBanner moves nextRefresh ahead, so the next tick does not ask again while the load is
    // under way.
    if (banner.wanted && banner.loaded && bannerOverlay_ && now >= banner.nextRefresh) {
      const std::string unit = adUnit;
      LoadBanner(unit);
      break;
    }
  }
}

// With 32-bit output from random_, this keeps the top 24 bits and yields 0 up to 16777215 /
// 16777216, so never 1. Compared with <, a rate of 1 always passes and a rate of 0 never does.
double MaxSdkStandIn::Draw() { return static_cast<double>(random_() >> 8) / static_cast<double>(1u << 24); }

MaxAdInfo MaxSdkStandIn::DrawAd(const std::string& adUnit, const char* format, const std::string& placement) {
  const std::vector<MediationNetwork>& networks = simulation_.networks;
  // Three networks and a draw of 0.7 give 2.1, so index 2; min keeps the index from passing the
  // end. The list must hold at least one network, because an entry is read in any case.
  const std::size_t pick = std::min(networks.size() - 1, static_cast<std::size_t>(Draw() * networks.size()));
  MaxAdInfo info;
  info.adUnitIdentifier = adUnit;
  info.adFormat = format;
  info.networkName = networks[pick].name;
  info.networkPlacement = networks[pick].name + "-" + format;
  info.placement = placement;
  info.creativeIdentifier = "test-creative-" + std::to_string(++nextCreative_);
  info.revenue = RevenueOf(info);
  return info;
}

double MaxSdkStandIn::RevenueOf(const MaxAdInfo& info) const {
  for (const MediationNetwork& network : simulation_.networks) {
    if (network.name != info.networkName) continue;
    if (info.adFormat == kRewardedFormat) return network.rewardedRevenue;
    if (info.adFormat == kInterstitialFormat) return network.interstitialRevenue;
    return network.bannerRevenue;
  }
  return 0.0;
}

void MaxSdkStandIn::SetSdkKey(const std::string& sdkKey) { Record("SetSdkKey " + sdkKey); }
void MaxSdkStandIn::SetUserId(const std::string& userId) { Record("SetUserId " + userId); }
void MaxSdkStandIn::SetHasUserConsent(bool consent) { Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false")); }
void MaxSdkStandIn::SetDoNotSell(bool doNotSell) { Record(std::string("SetDoNotSell ") + (doNotSell ? "true" : "false")); }

void MaxSdkStandIn::InitializeSdk() {
  Record("InitializeSdk");
  if (initialized_ || initializing_) return;
  initializing_ = true;
  simulation_ = override_ ? *override_ : MediationSimulation::Load();
  random_.seed(simulation_.seed.value_or(defaultSeed_));
  After(simulation_.initializationSeconds, [this] {
    initializing_ = false;
    // Set before the event, so that a handler can load ads at once; LoadRewardedAd and
    // LoadInterstitial only record the call until then.
    initialized_ = true;
    callbacks_.OnSdkInitializedEvent.Invoke(MaxSdkConfiguration{.isSuccessfullyInitialized = true});
  });
}

void MaxSdkStandIn::Load(std::map<std::string, Slot>& slots, const std::string& adUnit, const char* format,
                         bool rewarded) {
  Slot& slot = slots[adUnit];
  // A load in progress, a ready ad and one on screen are left alone, and the repeated request gets
  // no callback.
  if (slot.state == SlotState::Loading || slot.state == SlotState::Ready || slot.state == SlotState::Showing) return;
  slot.state = SlotState::Loading;
  // The outcome is fixed now, with two draws whether or not the ad fills, so a no-fill does not
  // shift the random sequence for later requests.
  const bool fills = Draw() < simulation_.fillRate;
  MaxAdInfo info = DrawAd(adUnit, format, "");
  After(simulation_.loadSeconds, [this, &slots, adUnit, fills, info, rewarded] {
    Slot& loading = slots[adUnit];
    if (loading.state != SlotState::Loading) return;
    if (!fills) {
      loading.state = SlotState::Empty;
      const MaxErrorInfo error{.code = 204, .message = "No Fill"};
      if (rewarded) {
        callbacks_.Rewarded.OnAdLoadFailedEvent.Invoke(adUnit, error);
      } else {
        callbacks_.Interstitial.OnAdLoadFailedEvent.Invoke(adUnit, error);
      }
      return;
    }
    // The state changes before the event, so a handler may show the ad straight away; likewise a
    // no-fill handler may load again.
    loading.state = SlotState::Ready;
    loading.info = info;
    if (rewarded) {
      callbacks_.Rewarded.OnAdLoadedEvent.Invoke(adUnit, info);
    } else {
      callbacks_.Interstitial.OnAdLoadedEvent.Invoke(adUnit, info);
    }
  });
}

void MaxSdkStandIn::LoadRewardedAd(const std::string& adUnit) {
  Record("LoadRewardedAd " + adUnit);
  if (!initialized_) return;
  Load(rewarded_, adUnit, kRewardedFormat, true);
}

void MaxSdkStandIn::LoadInterstitial(const std::string& adUnit) {
  Record("LoadInterstitial " + adUnit);
  if (!initialized_) return;
  Load(interstitials_, adUnit, kInterstitialFormat, false);
}

bool MaxSdkStandIn::IsRewardedAdReady(const std::string& adUnit) {
  const auto found = rewarded_.find(adUnit);
  return found != rewarded_.end() && found->second.state == SlotState::Ready;
}

bool MaxSdkStandIn::IsInterstitialReady(const std::string& adUnit) {
  const auto found = interstitials_.find(adUnit);
  return found != interstitials_.end() && found->second.state == SlotState::Ready;
}

void MaxSdkStandIn::ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
  Record("ShowRewardedAd " + adUnit + " " + placement);
  Show(adUnit, placement, true);
}

void MaxSdkStandIn::ShowInterstitial(const std::string& adUnit, const std::string& placement) {
  Record("ShowInterstitial " + adUnit + " " + placement);
  Show(adUnit, placement, false);
}

void MaxSdkStandIn::Show(const std::string& adUnit, const std::string& placement, bool rewarded) {
  std::map<std::string, Slot>& slots = rewarded ? rewarded_ : interstitials_;
  Slot& slot = slots[adUnit];
  const bool showable = slot.state == SlotState::Ready && !fullscreenOverlay_;
  // No random number is drawn for an ad that cannot be shown, whether its slot is not ready or
  // another full-screen ad is up.
  const bool fails = !showable || Draw() < simulation_.displayFailureRate;
  MaxAdInfo info = slot.info;
  info.placement = placement;
  if (fails) {
    // A failed show uses up the loaded ad, so the unit has to be loaded again; a slot still
    // loading or on screen keeps its state.
    if (slot.state == SlotState::Ready) slot.state = SlotState::Empty;
    const MaxErrorInfo error{.code = showable ? -23 : -24,
                             .message = showable ? "Ad failed to display" : "No ad is ready to be shown"};
    After(0.0, [this, adUnit, error, info, rewarded] {
      if (rewarded) {
        callbacks_.Rewarded.OnAdDisplayFailedEvent.Invoke(adUnit, error, info);
      } else {
        callbacks_.Interstitial.OnAdDisplayFailedEvent.Invoke(adUnit, error, info);
      }
    });
    return;
  }
  slot.state = SlotState::Showing;
  slot.info = info;
  engine::Scene* scene = engine::Scene::Active();
  if (scene == nullptr) return;
  MaxAdOverlay::Content content{.kind = rewarded ? MaxAdOverlay::Kind::Rewarded : MaxAdOverlay::Kind::Interstitial,
                                .network = info.networkName,
                                .placement = placement,
                                .creative = info.creativeIdentifier,
                                .seconds = rewarded ? simulation_.rewardedSeconds : simulation_.interstitialCloseSeconds,
                                .autoClose = autoClose_};
  MaxAdOverlay::Callbacks overlayCallbacks;
  overlayCallbacks.clicked = [this, adUnit, info, rewarded, generation = generation_] {
    if (generation != generation_) return;
    ++clicks_;
    Record(std::string(rewarded ? "click rewarded " : "click interstitial ") + adUnit);
    if (rewarded) {
      callbacks_.Rewarded.OnAdClickedEvent.Invoke(adUnit, info);
    } else {
      callbacks_.Interstitial.OnAdClickedEvent.Invoke(adUnit, info);
    }
  };
  if (rewarded) {
    overlayCallbacks.rewardEarned = [this, adUnit, info, generation = generation_] {
      if (generation == generation_) callbacks_.Rewarded.OnAdReceivedRewardEvent.Invoke(adUnit, MaxReward{.label = "coins", .amount = 1}, info);
    };
  }
  overlayCallbacks.closed = [this, adUnit, rewarded, generation = generation_] {
    if (generation == generation_) CloseFullscreen(adUnit, rewarded);
  };
  fullscreenOverlay_ = engine::Ref<MaxAdOverlay>(MaxAdOverlay::Open(*scene, content, std::move(overlayCallbacks)));
  After(0.0, [this, adUnit, info, rewarded] {
    if (rewarded) {
      callbacks_.Rewarded.OnAdDisplayedEvent.Invoke(adUnit, info);
      callbacks_.Rewarded.OnAdRevenuePaidEvent.Invoke(adUnit, info);
    } else {
      callbacks_.Interstitial.OnAdDisplayedEvent.Invoke(adUnit, info);
      callbacks_.Interstitial.OnAdRevenuePaidEvent.Invoke(adUnit, info);
    }
  });
}

void MaxSdkStandIn::CloseFullscreen(const std::string& adUnit, bool rewarded) {
  std::map<std::string, Slot>& slots = rewarded ? rewarded_ : interstitials_;
  Slot& slot = slots[adUnit];
  const MaxAdInfo info = slot.info;
  // The slot and the overlay reference are freed at once, so another ad can be loaded or shown
  // before the hidden event runs; Show refuses while the reference is set.
  slot.state = SlotState::Empty;
  fullscreenOverlay_ = {};
  Record(std::string(rewarded ? "hidden rewarded " : "hidden interstitial ") + adUnit);
  // After the displayed callback queued with the show, however fast the ad was closed.
  After(0.0, [this, adUnit, info, rewarded] {
    if (rewarded) {
      callbacks_.Rewarded.OnAdHiddenEvent.Invoke(adUnit, info);
    } else {
      callbacks_.Interstitial.OnAdHiddenEvent.Invoke(adUnit, info);
    }
  });
}

void MaxSdkStandIn::CreateBanner(const std::string& adUnit, MaxBannerPosition position) {
  // The position is only recorded; the overlay lies at the bottom either way.
  Record("CreateBanner " + adUnit + (position == MaxBannerPosition::BottomCenter ? " bottom" : " top"));
  Banner& banner = banners_[adUnit];
  banner.created = true;
  LoadBanner(adUnit);
}

void MaxSdkStandIn::LoadBanner(const std::string& adUnit) {
  Banner& banner = banners_[adUnit];
  // Counted from the expected end of the load, with at least a second between: a load of 0.5 and a
  // refresh of 30 give 30.5 seconds from now, a refresh of 0 gives 1.5.
  banner.nextRefresh = Now() + simulation_.loadSeconds + std::max(1.0, simulation_.bannerRefreshSeconds);
  const bool fills = Draw() < simulation_.fillRate;
  const MaxAdInfo info = DrawAd(adUnit, kBannerFormat, "");
  After(simulation_.loadSeconds, [this, adUnit, fills, info] {
    Banner& loading = banners_[adUnit];
    // loaded and info keep their values, so a refresh without fill leaves the earlier ad on
    // screen.
    if (!fills) {
      callbacks_.Banner.OnAdLoadFailedEvent.Invoke(adUnit, MaxErrorInfo{.code = 204, .message = "No Fill"});
      return;
    }
    loading.loaded = true;
    loading.info = info;
    callbacks_.Banner.OnAdLoadedEvent.Invoke(adUnit, info);
    // Decided when the load arrives: a ShowBanner made meanwhile takes effect here, and a
    // HideBanner leaves the ad loaded but undrawn.
    if (loading.wanted) ShowBannerOverlay(adUnit);
  });
}

void MaxSdkStandIn::ShowBanner(const std::string& adUnit) {
  Record("ShowBanner " + adUnit);
  Banner& banner = banners_[adUnit];
  if (!banner.created) return;
  const bool wasWanted = banner.wanted;
  banner.wanted = true;
  // A repeated call with the strip up changes nothing; rebuilding it would report revenue again.
  // Before the first load, only wanted is set, and the load draws the strip.
  if (banner.loaded && (!wasWanted || !bannerOverlay_)) ShowBannerOverlay(adUnit);
}

void MaxSdkStandIn::ShowBannerOverlay(const std::string& adUnit) {
  Banner& banner = banners_[adUnit];
  // The old strip goes at once, before its replacement is built. Banner overlays get no closed
  // callback, so this reports nothing.
  if (MaxAdOverlay* old = bannerOverlay_.get()) engine::DestroyImmediate(&old->gameObject());
  bannerOverlay_ = {};
  engine::Scene* scene = engine::Scene::Active();
  if (scene == nullptr) return;
  const MaxAdInfo info = banner.info;
  MaxAdOverlay::Callbacks overlayCallbacks;
  overlayCallbacks.clicked = [this, adUnit, info, generation = generation_] {
    if (generation != generation_) return;
    ++clicks_;
    Record("click banner " + adUnit);
    callbacks_.Banner.OnAdClickedEvent.Invoke(adUnit, info);
  };
  bannerOverlay_ = engine::Ref<MaxAdOverlay>(MaxAdOverlay::Open(
      *scene, {.kind = MaxAdOverlay::Kind::Banner, .network = info.networkName, .creative = info.creativeIdentifier},
      std::move(overlayCallbacks)));
  // Paid each time a strip is put up, so a refresh counts again, and so does a show after a hide.
  callbacks_.Banner.OnAdRevenuePaidEvent.Invoke(adUnit, info);
}

void MaxSdkStandIn::HideBanner(const std::string& adUnit) {
  Record("HideBanner " + adUnit);
  // loaded and info stay, so the next ShowBanner can put the same ad up without a load.
  banners_[adUnit].wanted = false;
  if (MaxAdOverlay* overlay = bannerOverlay_.get()) engine::DestroyImmediate(&overlay->gameObject());
  bannerOverlay_ = {};
}

}  // namespace plugins
