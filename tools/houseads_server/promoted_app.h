#pragma once
// One app of the house-ad catalogue: what the server promotes and in which ad units.
#include <string>
#include <vector>

namespace houseads {

// The units as the queue request names them; "video" is the embedded square.
inline constexpr const char* kWireAdUnits[] = {"banner", "video", "interstitial", "rewarded"};

struct PromotedApp {
  std::string appId;    // store package name, also the media folder's name
  std::string appName;
  std::string appType;  // "app_type" of the queue answer
  std::vector<std::string> colors;  // "#rrggbb", two: the pictures' gradient (build time only)
  std::string tagline;              // printed on the pictures (build time only)
  // False: the queue answer gives an empty "impression_url", so the game reports the
  // impression through "api/event" instead.
  bool impressionTracking = true;
  std::vector<std::string> units;  // wire names, see kWireAdUnits

  bool Offers(const std::string& unit) const;
};

}  // namespace houseads
