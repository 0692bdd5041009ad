#pragma once
// Hands out embedded squares; they need only their video, not a host page.
#include <memory>
#include <string>

#include "framework/crosspromo/ad_unit_controller_base.h"

namespace Velmora::CrossPromo {

class EmbeddedSquareController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;

  AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
};

}  // namespace Velmora::CrossPromo
