/*
 * Turns the next ready queue element of a placement into an EmbeddedSquare.
 */
#include "framework/crosspromo/embedded_square_controller.h"

#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/embedded_square.h"

namespace Velmora::CrossPromo {

std::shared_ptr<IAd> EmbeddedSquareController::GetAdForPlacement(const std::string& placement) {
  // An unknown placement gives null, just like an empty queue.
  if (!IsAvailable() || FindQueue(placement) == nullptr) return nullptr;
  std::shared_ptr<AdData> ad = GetNextReadyQueueElement(placement, false, true);
  if (!ad) return nullptr;
  // The square gets the shared link rather than a service pointer, so it can outlive the service.
  return std::make_shared<EmbeddedSquare>(service().link(), ad->localContentAssetUrl, DisplayedAdInfo::From(*ad, placement));
}

}  // namespace Velmora::CrossPromo
