#pragma once
// Where an impression is reported. The service asks the targets highest priority first; the
// first whose task yields true has handled it.
#include "engine/core/task.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/displayed_ad_info.h"

namespace Velmora::CrossPromo {

class IImpressionTarget {
 public:
  virtual ~IImpressionTarget() = default;
  virtual int Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual engine::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info) = 0;
};

}  // namespace Velmora::CrossPromo
