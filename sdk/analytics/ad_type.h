#pragma once
// The ad kinds the analytics name; the enumerator names are sent as parameter values.
#include <string>

namespace Tarnwell::HyperCasual {

enum class AdType { interstitial = 0, rewarded = 1, banner = 2 };

inline std::string AdTypeName(AdType type) {
  switch (type) {
    case AdType::interstitial:
      return "interstitial";
    case AdType::rewarded:
      return "rewarded";
    case AdType::banner:
      return "banner";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace Tarnwell::HyperCasual
