/*
 * Groups one ad unit's waterfall entries into a queue per placement, picks the next ad to show and
 * keeps the files of coming ads downloading. SetWaterfallsData builds the queues and starts the
 * prefetch; GetNextReadyQueueElement then rotates through a queue, and AdvanceQueue moves it on
 * after an impression and queues further files. The position, the list of unready ads and the
 * ready flag live in the queue and carry the rotation from one call to the next.
 */
#include "framework/crosspromo/ad_unit_controller_base.h"

#include <algorithm>
#include <stdexcept>

#include "framework/core/composite_format.h"
#include "framework/core/log.h"
#include "framework/crosspromo/ad_filter_args.h"
#include "framework/crosspromo/ad_unit_name.h"
#include "framework/crosspromo/cross_promo_service.h"

namespace Velmora::CrossPromo {
namespace {

// Smaller numbers are downloaded earlier. A file that a second ad asks for while it is still
// pending drops from 2 to 1 and so overtakes files wanted by a single ad.
constexpr int kPrefetchPriority = 2;

bool Contains(const std::vector<int>& indices, int index) {
  return std::find(indices.begin(), indices.end(), index) != indices.end();
}

}  // namespace

void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  const std::string unitName = ToString(SupportedAdUnit());
  // Formatted in two passes: the inner one fills in the unit name and turns {{0}} into {0}, which
  // the outer one replaces with the entry count.
  Log::Info(Format(Format("[CP] Received waterfalls for {0}. Entries: {{0}}", unitName), entries.size()));
  std::map<std::string, std::unique_ptr<AdQueue>> queues;
  for (const WaterfallEntry& entry : entries) {
    auto content = entry.contentAssetsUrl.find("video");
    if (content == entry.contentAssetsUrl.end()) {
      throw std::invalid_argument("CrossPromo waterfall entry for '" + entry.internalId + "' of " + unitName +
                                  " has no \"video\" content URL; the waterfall source must always set it");
    }
    auto& queue = queues[entry.targetPlacement];
    // operator[] has just inserted a null pointer for a placement met for the first time. Entries
    // A1, B1, A2 end up as queue A with A1, A2 and queue B with B1, each in waterfall order.
    if (!queue) queue = std::make_unique<AdQueue>(entry.targetPlacement);
    auto ad = std::make_shared<AdData>();
    ad->internalIdentifier = entry.internalId;
    ad->name = entry.displayName;
    ad->remoteHostAssetUrl = entry.hostAssetUrl;
    ad->remoteContentAssetUrl = content->second;
    ad->impressionUrl = entry.impressionUrl;
    ad->clickUrl = entry.clickUrl;
    ad->creationId = entry.creationId;
    ad->mediaType = entry.mediaType;
    queue->queue.push_back(std::move(ad));
  }
  // Destroys the old queues, so pointers obtained from FindQueue end here. Their ads are shared
  // and survive while a download request or a caller still holds them.
  placementQueues_ = std::move(queues);
  Log::InfoFormat("[CP] Finished setting waterfalls data for {0}", unitName);
  const AdUnitConfiguration* configuration = service_.GetAdUnitConfiguration(SupportedAdUnit());
  // The service has no configuration before its Initialize and after its Deinitialize; one
  // prefetch step is made then.
  const int inAdvance = configuration != nullptr ? configuration->adsDownloadedInAdvance : 1;
  for (auto& [placement, queue] : placementQueues_) StartDownloadingAssets(*queue, inAdvance);
  // Set for an empty entry list too; availability still comes out false then, because no placement
  // has a queue.
  isAvailable_ = true;
}

AdQueue* AdUnitControllerBase::FindQueue(const std::string& placement) const {
  auto found = placementQueues_.find(placement);
  return found == placementQueues_.end() ? nullptr : found->second.get();
}

// Runs the real selection, so even a query can move the position and change notReadyElements. An
// ad without a host URL is acceptable here, one without a content URL is not.
bool AdUnitControllerBase::IsAdAvailableForPlacement(const std::string& placement) {
  return isAvailable_ && FindQueue(placement) != nullptr && GetNextReadyQueueElement(placement, false, true) != nullptr;
}

void AdUnitControllerBase::AdvanceQueue(const std::string& placement) {
  if (placement.empty()) throw std::invalid_argument("Value cannot be null. (Parameter 'placement')");
  AdQueue* queue = FindQueue(placement);
  if (queue == nullptr) return;
  {
    std::lock_guard lock(queue->queueLock);
    // May step past the end; the next selection wraps it. With three ads, position 2 becomes 3 and
    // is then read as 0.
    ++queue->currentAdIndex;
  }
  QueueNextAdForDownload(*queue);
}

// Call with queueLock held and an index inside the queue. Ads lacking a required URL or refused by
// the filter are not remembered in notReadyElements; only those still waiting for files are.
bool AdUnitControllerBase::IsElementReady(AdQueue& queue, int index, bool addToNotReady, bool requireHostContent,
                                          bool requireAssetContent) {
  const AdData& ad = *queue.queue[static_cast<std::size_t>(index)];
  if ((requireHostContent && ad.remoteHostAssetUrl.empty()) || (requireAssetContent && ad.remoteContentAssetUrl.empty())) {
    return false;
  }
  if (!service_.CanShowAd(AdFilterArgs::From(ad))) return false;
  if (ad.IsFullyReady()) return true;
  if (addToNotReady) queue.notReadyElements.push_back(index);
  return false;
}

// Ads found unready earlier come first once their files arrive; otherwise the rotation goes
// on from the current position. The position moves only past unready ads here; an impression
// moves it past a shown one.
std::shared_ptr<AdData> AdUnitControllerBase::GetNextReadyQueueElement(const std::string& placement,
                                                                       bool requireHostContent,
                                                                       bool requireAssetContent) {
  AdQueue* found = FindQueue(placement);
  if (found == nullptr) return nullptr;
  AdQueue& queue = *found;
  // Until one ad is ready the call ends here without touching the position or notReadyElements, so
  // the rotation starts from its first place. Once set, the flag spares later calls this scan.
  if (!queue.isAnyAdReady) {
    std::lock_guard lock(queue.queueLock);
    const int count = static_cast<int>(queue.queue.size());
    for (int index = 0; index < count && !queue.isAnyAdReady; ++index) {
      if (IsElementReady(queue, index, false, requireHostContent, requireAssetContent)) queue.isAnyAdReady = true;
    }
    if (!queue.isAnyAdReady) return nullptr;
  }
  std::lock_guard lock(queue.queueLock);
  const int count = static_cast<int>(queue.queue.size());
  if (queue.currentAdIndex >= count) queue.currentAdIndex = 0;
  for (auto it = queue.notReadyElements.begin(); it != queue.notReadyElements.end(); ++it) {
    const int index = *it;
    if (IsElementReady(queue, index, false, requireHostContent, requireAssetContent)) {
      // erase invalidates the iterator, which is why the index was copied and the loop is left at
      // once.
      queue.notReadyElements.erase(it);
      return queue.queue[static_cast<std::size_t>(index)];
    }
  }
  // One full round at most. With three ads at position 1, where ad 1 lacks a file and ad 2 is
  // ready, ad 1 is noted, the position becomes 2 and ad 2 is returned. Once the file of ad 1
  // arrives, the loop above returns ad 1 first and leaves the position at 2.
  for (int step = 0; step < count; ++step) {
    const int index = queue.currentAdIndex;
    // Noted ads were checked just above; skipping them also keeps an index from being noted twice.
    if (!Contains(queue.notReadyElements, index) &&
        IsElementReady(queue, index, true, requireHostContent, requireAssetContent)) {
      return queue.queue[static_cast<std::size_t>(index)];
    }
    queue.currentAdIndex = (queue.currentAdIndex + 1) % count;
  }
  return nullptr;
}

// Queues the missing files of at most one ad, searching from the front of the queue and not from
// the current position. An ad whose missing files are all pending for it already is passed over,
// so repeated calls can reach further back.
void AdUnitControllerBase::QueueNextAdForDownload(AdQueue& queue) {
  AssetsDownloadManager& downloads = service_.GetAssetsDownloadManager();
  std::lock_guard lock(queue.queueLock);
  for (const std::shared_ptr<AdData>& ad : queue.queue) {
    if (ad->IsFullyReady() || !service_.CanShowAd(AdFilterArgs::From(*ad))) continue;
    // A file that failed for good would hold the prefetch on this ad for the rest of the run
    // and starve the ads behind it.
    if ((!ad->ContentAssetReady() && downloads.HasFailed(ad->remoteContentAssetUrl)) ||
        (!ad->HostAssetReady() && downloads.HasFailed(ad->remoteHostAssetUrl))) {
      continue;
    }
    // A file pending for another ad (of this queue or of another unit) is still queued for
    // this one, so that the download writes its path here too and the file moves forward.
    bool queued = false;
    if (!ad->ContentAssetReady() && !downloads.IsQueuedFor(ad->remoteContentAssetUrl, ad)) {
      downloads.QueueAssetDownload(ad->remoteContentAssetUrl, true, ad, kPrefetchPriority);
      queued = true;
    }
    if (!ad->HostAssetReady() && !downloads.IsQueuedFor(ad->remoteHostAssetUrl, ad)) {
      downloads.QueueAssetDownload(ad->remoteHostAssetUrl, false, ad, kPrefetchPriority);
      return;
    }
    // Reached with the content newly queued while the host file is ready or already pending; that
    // still counts as this call's ad.
    if (queued) return;
  }
}

void AdUnitControllerBase::StartDownloadingAssets(AdQueue& queue, int adsDownloadedInAdvance) {
  Log::InfoFormat("[CP] Starting assets prewarm for placement {0}", queue.placementId);
  std::size_t length = 0;
  {
    std::lock_guard lock(queue.queueLock);
    length = queue.queue.size();
  }
  // Five in advance with two ads gives two steps; zero or a negative setting gives none.
  const int steps = std::min(adsDownloadedInAdvance, static_cast<int>(length));
  for (int step = 0; step < steps; ++step) QueueNextAdForDownload(queue);
}

}  // namespace Velmora::CrossPromo
