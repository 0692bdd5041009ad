#pragma once
// Fetches the ad lists and hands each unit's list to that unit's controller. Implementations
// register by name (engine::TypeRegistry<IWaterfallsSource>); the "CrossPromo" node names the
// one to create.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/i_ad_signature.h"
#include "framework/crosspromo/i_ad_unit_controller.h"

namespace Velmora::CrossPromo {

class IWaterfallsSource {
 public:
  // Null for a unit the service has no controller for.
  using GetAdController = std::function<IAdUnitController*(AdUnit)>;

  virtual ~IWaterfallsSource() = default;
  virtual void Initialize(GetAdController getAdController) = 0;
  virtual void Deinitialize() = 0;
  virtual engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                                   AdUnit adUnit,
                                                                                   unsigned int fidelityType) = 0;
};

}  // namespace Velmora::CrossPromo
