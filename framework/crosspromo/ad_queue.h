#pragma once
// The ads of one placement of one ad unit, in waterfall order. queueLock guards every field
// but isAnyAdReady, which is read without it as a shortcut (it only ever turns true).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/crosspromo/ad_data.h"

namespace Velmora::CrossPromo {

struct AdQueue {
  explicit AdQueue(std::string placement) : placementId(std::move(placement)) {}
  AdQueue(const AdQueue&) = delete;
  AdQueue& operator=(const AdQueue&) = delete;

  std::string placementId;
  std::vector<std::shared_ptr<AdData>> queue{};
  int currentAdIndex = 0;
  std::vector<int> notReadyElements{};
  // Recursive: the filter and the download manager are asked while it is held, and a
  // synchronous completion must not deadlock a caller that holds it already.
  std::recursive_mutex queueLock;
  std::atomic<bool> isAnyAdReady = false;
};

}  // namespace Velmora::CrossPromo
