#pragma once
// Rejects ads for apps that are installed on the device (the package has a launch intent).
// A failed query admits the ad: showing an ad for an installed app is the lesser harm.
#include "framework/crosspromo/i_ad_filter.h"

namespace Velmora::CrossPromo {

class LocalAdFilter final : public IAdFilter {
 public:
  void Initialize() override {}
  void Deinitialize() override {}
  bool CanShowAd(const AdFilterArgs& args) override;
};

// Admits every ad, for hosts that cannot query installed packages.
class EditorAdFilter final : public IAdFilter {
 public:
  void Initialize() override {}
  void Deinitialize() override {}
  bool CanShowAd(const AdFilterArgs& /*args*/) override { return true; }
};

}  // namespace Velmora::CrossPromo
