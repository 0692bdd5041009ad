/*
 * Ties the ad units together: it creates the waterfall source, the tracking targets and the four
 * controllers, and sends each request to the controller of its ad unit. Initialize prepares
 * everything the controllers depend on and starts the source last; Deinitialize stops the source
 * first. Impressions and clicks go through Dispatch, which asks the targets by priority until one
 * handles the event. The controllers come back to this service for their configuration, the ad
 * filter and the download manager.
 */
#include "framework/crosspromo/cross_promo_service.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/type_registry.h"
#include "framework/core/config_store.h"
#include "framework/core/log.h"
#include "framework/crosspromo/ad_unit_name.h"
#include "framework/crosspromo/banner_controller.h"
#include "framework/crosspromo/embedded_square_controller.h"
#include "framework/crosspromo/interstitial_controller.h"
#include "framework/crosspromo/local_ad_filter.h"
#include "framework/crosspromo/rewarded_controller.h"

namespace Velmora::CrossPromo {
namespace {

// Rethrows to reach the exception's type. Caught by reference, so typeid names the actual class
// and not std::exception.
std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return TypeName(typeid(caught)) + ": " + caught.what();
  } catch (...) {
    return "unknown error";
  }
}

// Targets are initialised before the sort, so Priority may depend on what Initialize set up. The
// highest comes first and equal ones keep the registry's order: priorities 1, 5, 5 become 5, 5, 1
// with the two fives in their old order. A name the registry yields nothing for is skipped.
template <class Target>
std::vector<std::shared_ptr<Target>> CreateTargets() {
  std::vector<std::shared_ptr<Target>> targets;
  auto& registry = engine::TypeRegistry<Target>::Global();
  for (const std::string& name : registry.Names()) {
    std::shared_ptr<Target> target = registry.Create(name);
    if (!target) continue;
    targets.push_back(target);
    target->Initialize();
  }
  std::stable_sort(targets.begin(), targets.end(),
                   [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
  return targets;
}

struct DispatchTexts {
  const char* targetError;
  const char* noTarget;
  const char* unexpected;
};

constexpr DispatchTexts kImpressionTexts{"[cp] Error when processing impression.\n{0}",
                                         "[cp] Could not find suitable target for impression!",
                                         "[cp] Unexpected error while processing impression.\n {0}."};
constexpr DispatchTexts kClickTexts{"[cp] Error when processing click.\n{0}",
                                    "[cp] Could not find suitable target for invoking click!",
                                    "[cp] Unexpected error while processing click.\n {0}."};

// Asks the targets in order until one yields true. The targets are copied in: a dispatch keeps
// them alive after the service let go of them. Nothing escapes: every error is logged.
template <class Target, class Execute>
engine::Task<void> Dispatch(std::vector<std::shared_ptr<Target>> targets, Execute execute, DispatchTexts texts) {
  try {
    for (const auto& target : targets) {
      bool handled = false;
      std::exception_ptr error;
      try {
        // The target may suspend here. The target list and the callable were passed by value, so
        // they live in the coroutine until it ends.
        handled = co_await execute(*target);
      } catch (...) {
        error = std::current_exception();
      }
      // An error counts as "not handled". If the first target throws, the second yields false and
      // the third yields true, there is one warning and the dispatch ends at the third.
      if (error) {
        Log::WarningFormat(texts.targetError, Describe(error));
        continue;
      }
      if (handled) co_return;
    }
    // Also reached when the target list is empty or when every target threw.
    Log::Warning(texts.noTarget);
  } catch (...) {
    Log::ErrorFormat(texts.unexpected, Describe(std::current_exception()));
  }
}

}  // namespace

CrossPromoService::CrossPromoService(AssetsDownloadManager::AssetsServiceLookup assets)
    : embeddedSquareController_(std::make_unique<EmbeddedSquareController>(*this)),
      bannerController_(std::make_unique<BannerController>(*this)),
      interstitialController_(std::make_unique<InterstitialController>(*this)),
      rewardedController_(std::make_unique<RewardedController>(*this)),
      adFilter_(std::make_unique<LocalAdFilter>()),
      downloads_(std::make_unique<AssetsDownloadManager>(std::move(assets))) {
  // Lets holders of the link reach the service without owning it; the destructor clears it, so
  // they find null afterwards and not a dangling pointer.
  link_->service = this;
}

CrossPromoService::~CrossPromoService() {
  if (isInitialized_) Deinitialize();
  link_->service = nullptr;
}

void CrossPromoService::Initialize() {
  configNode_ = Config::ConfigStore::Get<CrossPromoConfigNode>();
  // The default node names no waterfall source, so the start still ends below with an error, but
  // configuration lookups work from here on.
  if (!configNode_) configNode_ = std::make_shared<CrossPromoConfigNode>();
  downloads_->SetMaximumActiveDownloads(configNode_->maximumConcurrentDownloads);
  if (configNode_->waterfallsSource.empty()) {
    Log::Error("Could not initialize Cross Promo service. The waterfall source is not set!");
    return;
  }
  waterfallsSource_ = engine::TypeRegistry<IWaterfallsSource>::Global().Create(configNode_->waterfallsSource);
  if (!waterfallsSource_) {
    Log::Error("Could not initialize Cross Promo service. The waterfall source instance type is not assignable to IWaterfallsSource!");
    return;
  }
  // Set before the parts start: should one of them throw, the destructor still runs Deinitialize.
  isInitialized_ = true;
  impressionTargets_ = CreateTargets<IImpressionTarget>();
  clickTargets_ = CreateTargets<IClickTarget>();
  if (adFilter_) adFilter_->Initialize();
  embeddedSquareController_->Initialize();
  bannerController_->Initialize();
  interstitialController_->Initialize();
  rewardedController_->Initialize();
  // Last, because the source may deliver waterfalls at once. SetWaterfallsData then already needs
  // the configuration, the filter and the download limit.
  waterfallsSource_->Initialize([this](AdUnit adUnit) -> IAdUnitController* { return GetAdUnitController(adUnit); });
}

void CrossPromoService::Deinitialize() {
  // The source can reach the controllers through the callback it got in Initialize, so it is
  // stopped before they are.
  if (waterfallsSource_) waterfallsSource_->Deinitialize();
  if (!isInitialized_) return;
  for (const auto& target : impressionTargets_) target->Deinitialize();
  impressionTargets_.clear();
  for (const auto& target : clickTargets_) target->Deinitialize();
  clickTargets_.clear();
  embeddedSquareController_->Deinitialize();
  bannerController_->Deinitialize();
  interstitialController_->Deinitialize();
  rewardedController_->Deinitialize();
  if (adFilter_) adFilter_->Deinitialize();
  downloads_->StopAllDownloads();
  // From here on the calls that use the default placement answer false or null.
  configNode_.reset();
  isInitialized_ = false;
}

AdUnitControllerBase& CrossPromoService::ControllerFor(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return *embeddedSquareController_;
    case AdUnit::Banner: return *bannerController_;
    case AdUnit::Interstitial: return *interstitialController_;
    case AdUnit::Rewarded: return *rewardedController_;
  }
  // ToString writes a value outside the enumeration as its number, so the message shows what was
  // passed.
  throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'adUnit') Actual value was " +
                          ToString(adUnit) + ".");
}

IAdUnitController* CrossPromoService::GetAdUnitController(AdUnit adUnit) { return &ControllerFor(adUnit); }

AdUnitConfiguration* CrossPromoService::GetAdUnitConfiguration(AdUnit adUnit) {
  ControllerFor(adUnit);  // refuses values outside the enumeration
  if (!configNode_) return nullptr;
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return &configNode_->embeddedSquareConfiguration;
    case AdUnit::Banner: return &configNode_->bannerConfiguration;
    case AdUnit::Interstitial: return &configNode_->interstitialConfiguration;
    case AdUnit::Rewarded: return &configNode_->rewardedConfiguration;
  }
  // Other values have already thrown in ControllerFor; this return only closes the function.
  return nullptr;
}

bool CrossPromoService::IsAdAvailable(AdUnit adUnit) {
  const AdUnitConfiguration* configuration = GetAdUnitConfiguration(adUnit);
  if (configuration == nullptr) return false;
  return IsAdAvailable(adUnit, configuration->defaultPlacementIdentifier);
}

bool CrossPromoService::IsAdAvailable(AdUnit adUnit, const std::string& placement) {
  // Covers a unit whose configuration has no default placement: the answer is false, whereas
  // AdvanceQueue throws for an empty name.
  if (placement.empty()) return false;
  return ControllerFor(adUnit).IsAdAvailableForPlacement(placement);
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit) {
  const AdUnitConfiguration* configuration = GetAdUnitConfiguration(adUnit);
  if (configuration == nullptr) return nullptr;
  return GetAd(adUnit, configuration->defaultPlacementIdentifier);
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit, const std::string& placement) {
  return ControllerFor(adUnit).GetAdForPlacement(placement);
}

// Without a filter nothing may be shown, and the prefetch queues nothing either, since it asks
// here too.
bool CrossPromoService::CanShowAd(const AdFilterArgs& args) { return adFilter_ ? adFilter_->CanShowAd(args) : false; }

// Initialize starts whichever filter is held at that moment; replacing it takes effect with the
// next CanShowAd.
void CrossPromoService::SetAdFilter(std::unique_ptr<IAdFilter> filter) { adFilter_ = std::move(filter); }

void CrossPromoService::ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info) {
  try {
    // The shown ad counts as consumed before any tracking happens.
    ControllerFor(adUnit).AdvanceQueue(info.placementIdentifier);
  } catch (...) {
    // An empty placement ends here, as AdvanceQueue throws for it, and no target is asked. A
    // placement without a queue does get tracked, because AdvanceQueue returns quietly.
    Log::ErrorFormat(kImpressionTexts.unexpected, Describe(std::current_exception()));
    return;
  }
  (void)Dispatch(
      impressionTargets_,
      [adUnit, info = std::move(info)](IImpressionTarget& target) { return target.ExecuteImpression(adUnit, info); },
      kImpressionTexts);
}

engine::Task<void> CrossPromoService::ExecuteClickAsync(AdUnit adUnit, DisplayedAdInfo info) {
  // The info moves into the callable and with it into the dispatch, so it stays valid while a
  // target is suspended. Unlike an impression, the task goes to the caller, who can wait for its
  // end.
  return Dispatch(
      clickTargets_, [adUnit, info = std::move(info)](IClickTarget& target) { return target.ExecuteClick(adUnit, info); },
      kClickTexts);
}

}  // namespace Velmora::CrossPromo
