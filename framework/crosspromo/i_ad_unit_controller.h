/*
 * The face one ad unit shows to the rest of cross-promotion: a waterfalls source pushes entries in
 * through SetWaterfallsData, and callers ask by placement whether an ad is available and take it
 * as a shared IAd.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/crosspromo/i_ad.h"
#include "framework/crosspromo/waterfall_entry.h"

namespace Velmora::CrossPromo {

class IAdUnitController {
 public:
  virtual ~IAdUnitController() = default;
  virtual bool IsAvailable() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) = 0;
  virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
  virtual bool IsAdAvailableForPlacement(const std::string& placement) = 0;
  virtual void AdvanceQueue(const std::string& placement) = 0;
};

}  // namespace Velmora::CrossPromo
