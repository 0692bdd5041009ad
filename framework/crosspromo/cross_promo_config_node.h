#pragma once
// The "CrossPromo" configuration node.
#include <string>
#include <string_view>

#include "framework/core/config_node.h"
#include "framework/crosspromo/ad_unit_configuration.h"

namespace Velmora::CrossPromo {

class CrossPromoConfigNode final : public Config::ConfigNode {
 public:
  static constexpr std::string_view Key = "CrossPromo";
  static constexpr std::string_view DefaultAssetName = "Cross Promo Config Node";

  // Registered name of the waterfall source to create; empty leaves the service off.
  std::string waterfallsSource{};
  EmbeddedSquareAdUnitConfiguration embeddedSquareConfiguration{};
  BannerAdUnitConfiguration bannerConfiguration{};
  InterstitialConfiguration interstitialConfiguration{};
  RewardedConfiguration rewardedConfiguration{};
  // Kept for the iOS build's data; nothing here reads it.
  std::string iosSchemaTranslationUrl = "https://content.tarnwell.invalid/Schemes/com.luma.translation.csv";
  int maximumConcurrentDownloads = 3;

  void ReadFields(Config::FieldReader& reader) override;
};

}  // namespace Velmora::CrossPromo
