#pragma once
#include <cstdint>

namespace Velmora::CrossPromo {

// Stored and sent as a 32-bit number; the values are part of the server protocol.
enum class AdUnit : std::int32_t { EmbeddedSquare = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };

}  // namespace Velmora::CrossPromo
