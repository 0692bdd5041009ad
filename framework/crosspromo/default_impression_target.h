#pragma once
// Reports an impression with a GET to the ad's own impression URL; ads without one are left
// to the targets after it.
#include "framework/crosspromo/i_impression_target.h"

namespace Velmora::CrossPromo {

class DefaultImpressionTarget final : public IImpressionTarget {
 public:
  static constexpr int kAttempts = 3;

  int Priority() const override { return 0; }
  void Initialize() override {}
  void Deinitialize() override {}
  engine::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info) override;
};

}  // namespace Velmora::CrossPromo
