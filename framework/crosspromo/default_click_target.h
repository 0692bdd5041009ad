#pragma once
// The last resort for a click: opens the ad's click URL as it is.
#include "framework/crosspromo/i_click_target.h"

namespace Velmora::CrossPromo {

class DefaultClickTarget final : public IClickTarget {
 public:
  int Priority() const override { return -1000; }
  void Initialize() override {}
  void Deinitialize() override {}
  engine::Task<bool> ExecuteClick(AdUnit adUnit, DisplayedAdInfo info) override;
};

}  // namespace Velmora::CrossPromo
