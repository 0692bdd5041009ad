#pragma once
// The house-ad service: reads the "CrossPromo" node, creates the configured waterfall source,
// keeps the four ad-unit controllers with their queues, filters installed apps out, and sends
// impressions and clicks to the registered targets, highest priority first.
//
// Waterfall sources, impression targets and click targets are created by name from
// engine::TypeRegistry<IWaterfallsSource>, <IImpressionTarget> and <IClickTarget>; every
// registered target is created at initialisation. Main thread only.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/task.h"
#include "framework/assets/i_assets_service.h"
#include "framework/core/service_list.h"
#include "framework/core/i_service.h"
#include "framework/core/type_name.h"
#include "framework/crosspromo/ad_filter_args.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/assets_download_manager.h"
#include "framework/crosspromo/cross_promo_config_node.h"
#include "framework/crosspromo/cross_promo_service_link.h"
#include "framework/crosspromo/displayed_ad_info.h"
#include "framework/crosspromo/i_ad_filter.h"
#include "framework/crosspromo/i_click_target.h"
#include "framework/crosspromo/i_cross_promo_service.h"
#include "framework/crosspromo/i_impression_target.h"
#include "framework/crosspromo/i_waterfalls_source.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora::CrossPromo {

class AdUnitControllerBase;
class EmbeddedSquareController;
class BannerController;
class InterstitialController;
class RewardedController;
class EmbeddedSquare;
class Banner;
class Interstitial;
class Rewarded;

class CrossPromoService final : public Initialization::IService, public ICrossPromoService {
 public:
  using InitializeAfterServices = Initialization::ServiceList<Privacy::IConsentService>;
  using RequiredServices = Initialization::ServiceList<Assets::IAssetsService>;

  // Without a lookup the downloads go through the framework's registered assets service.
  explicit CrossPromoService(AssetsDownloadManager::AssetsServiceLookup assets = {});
  ~CrossPromoService() override;
  CrossPromoService(const CrossPromoService&) = delete;
  CrossPromoService& operator=(const CrossPromoService&) = delete;

  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() override;
  void Deinitialize() override;

  bool IsAdAvailable(AdUnit adUnit);
  bool IsAdAvailable(AdUnit adUnit, const std::string& placement);
  template <class TAd>
  bool IsAdAvailable() {
    return IsAdAvailable(AdUnitOf<TAd>());
  }
  template <class TAd>
  bool IsAdAvailable(const std::string& placement) {
    return IsAdAvailable(AdUnitOf<TAd>(), placement);
  }

  std::shared_ptr<IAd> GetAd(AdUnit adUnit) override;
  std::shared_ptr<IAd> GetAd(AdUnit adUnit, const std::string& placement) override;
  template <class TAd>
  std::shared_ptr<TAd> GetAd() {
    return std::dynamic_pointer_cast<TAd>(GetAd(AdUnitOf<TAd>()));
  }
  template <class TAd>
  std::shared_ptr<TAd> GetAd(const std::string& placement) {
    return std::dynamic_pointer_cast<TAd>(GetAd(AdUnitOf<TAd>(), placement));
  }

  // Both throw std::out_of_range naming "adUnit" for a value outside the enumeration. The
  // configuration is null while the service has no node (before Initialize, after
  // Deinitialize).
  IAdUnitController* GetAdUnitController(AdUnit adUnit);
  AdUnitConfiguration* GetAdUnitConfiguration(AdUnit adUnit);

  bool CanShowAd(const AdFilterArgs& args);
  // Fire and forget: advances the placement's queue now, then reports to the targets.
  void ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info);
  // Completes once a target handled the click (or none could); never fails.
  engine::Task<void> ExecuteClickAsync(AdUnit adUnit, DisplayedAdInfo info);

  IWaterfallsSource* WaterfallsSource() const { return waterfallsSource_.get(); }
  // The property of that name; renamed because C++ will not let it share the type's name.
  AssetsDownloadManager& GetAssetsDownloadManager() { return *downloads_; }
  const std::shared_ptr<CrossPromoConfigNode>& configNode() const { return configNode_; }
  const std::vector<std::shared_ptr<IImpressionTarget>>& impressionTargets() const { return impressionTargets_; }
  const std::vector<std::shared_ptr<IClickTarget>>& clickTargets() const { return clickTargets_; }
  // Replaces the installed-app filter (a host that cannot query installed packages); null
  // admits no ad.
  void SetAdFilter(std::unique_ptr<IAdFilter> filter);
  const ServiceLink& link() const { return link_; }

  template <class TAd>
  static AdUnit AdUnitOf() {
    if constexpr (std::is_same_v<TAd, Banner>) {
      return AdUnit::Banner;
    } else if constexpr (std::is_same_v<TAd, EmbeddedSquare>) {
      return AdUnit::EmbeddedSquare;
    } else if constexpr (std::is_same_v<TAd, Interstitial>) {
      return AdUnit::Interstitial;
    } else if constexpr (std::is_same_v<TAd, Rewarded>) {
      return AdUnit::Rewarded;
    } else {
      throw std::invalid_argument("Unsupported ad type: " + TypeName(typeid(TAd)));
    }
  }

 private:
  AdUnitControllerBase& ControllerFor(AdUnit adUnit);

  ServiceLink link_ = std::make_shared<CrossPromoServiceLink>();
  std::shared_ptr<CrossPromoConfigNode> configNode_;
  std::unique_ptr<EmbeddedSquareController> embeddedSquareController_;
  std::unique_ptr<BannerController> bannerController_;
  std::unique_ptr<InterstitialController> interstitialController_;
  std::unique_ptr<RewardedController> rewardedController_;
  std::unique_ptr<IAdFilter> adFilter_;
  std::unique_ptr<IWaterfallsSource> waterfallsSource_;
  std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets_;
  std::vector<std::shared_ptr<IClickTarget>> clickTargets_;
  bool isInitialized_ = false;
  std::unique_ptr<AssetsDownloadManager> downloads_;
};

}  // namespace Velmora::CrossPromo
