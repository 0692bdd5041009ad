#pragma once
// The device's language and region as the framework's metadata sees them, read once from
// the platform's default locale when the application loads. Until Initialize the culture is
// the invariant one and the region the runtime's current one.
//
// Threads: any (the values are copied under a lock); Initialize on the main thread.
#include <string>

#include "framework/core/text_utility_culture.h"

namespace Velmora::Metadata {

// A country by its ISO 3166-1 alpha-2 code ("BR"); empty when unknown.
struct Region {
  std::string name;
  friend bool operator==(const Region&, const Region&) = default;
};

class SystemLocaleProvider {
 public:
  // Culture: language-country when ICU knows both, else the language alone when it knows
  // that, else the runtime's current culture (also when the platform has no locale).
  // Region: the locale's country when it is a known country, else the current region.
  static void Initialize();
  // Back to the values before Initialize (tests).
  static void Reset();

  static Utility::Culture CultureInfo();
  static Region RegionInfo();

  // The runtime's own region: the environment locale's country, when known.
  static Region CurrentRegion();
};

}  // namespace Velmora::Metadata
