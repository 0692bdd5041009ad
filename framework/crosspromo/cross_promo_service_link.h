#pragma once
// How an ad object reaches the service that made it: ads are shared with their callers and
// may outlive the service, which clears the link when it is destroyed.
#include <memory>

namespace Velmora::CrossPromo {

class CrossPromoService;

struct CrossPromoServiceLink {
  CrossPromoService* service = nullptr;
};

using ServiceLink = std::shared_ptr<CrossPromoServiceLink>;

}  // namespace Velmora::CrossPromo
