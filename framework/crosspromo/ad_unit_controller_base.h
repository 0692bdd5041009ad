#pragma once
// What the four ad-unit controllers share: one queue per placement, filled from the waterfall
// source, with the rotation that picks the next ready ad and the prefetch of the next ads'
// files. Main thread; the queue locks guard the queues whatever the calling thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/crosspromo/ad_queue.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/i_ad_unit_controller.h"

namespace Velmora::CrossPromo {

class CrossPromoService;

class AdUnitControllerBase : public IAdUnitController {
 public:
  explicit AdUnitControllerBase(CrossPromoService& service) : service_(service) {}

  virtual AdUnit SupportedAdUnit() const = 0;

  bool IsAvailable() const override { return isAvailable_; }
  void Initialize() override {}
  void Deinitialize() override {}
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& /*placement*/) override { return nullptr; }
  // Replaces every queue of this unit. An entry without a "video" content URL is refused
  // (std::invalid_argument) before anything is replaced.
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
  bool IsAdAvailableForPlacement(const std::string& placement) override;
  // Throws std::invalid_argument naming "placement" when it is empty.
  void AdvanceQueue(const std::string& placement) override;

  // Null when the placement has no queue. The queue lives until the next SetWaterfallsData.
  AdQueue* FindQueue(const std::string& placement) const;

 protected:
  // The ad to show next, or null; see the rotation rules in the .cpp.
  std::shared_ptr<AdData> GetNextReadyQueueElement(const std::string& placement, bool requireHostContent,
                                                   bool requireAssetContent);
  CrossPromoService& service() const { return service_; }

 private:
  bool IsElementReady(AdQueue& queue, int index, bool addToNotReady, bool requireHostContent,
                      bool requireAssetContent);
  void QueueNextAdForDownload(AdQueue& queue);
  void StartDownloadingAssets(AdQueue& queue, int adsDownloadedInAdvance);

  CrossPromoService& service_;
  std::map<std::string, std::unique_ptr<AdQueue>> placementQueues_;
  bool isAvailable_ = false;
};

}  // namespace Velmora::CrossPromo
