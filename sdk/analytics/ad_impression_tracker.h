#pragma once
// Lifetime ad revenue in US dollars and its milestone events. The sum is kept under
// "Luma_LIFETIME_REVENUE" as a culture-independent decimal text ("0.25"). Each floor passed
// sends "ad_revenue_over_" + the floor with "." as "_" (0.1 → "ad_revenue_over_0_1"), once per
// installation; the floor index starts at 0 on every launch, so passed floors are checked
// again on a launch's first impression and the once-only guard keeps them from repeating.
// On the ad provider's child object "AdImpressionTracker".
//
// Main thread only.
#include <array>
#include <optional>
#include <string>

#include "engine/core/mono_behaviour.h"

namespace Tarnwell::HyperCasual {

class AdImpressionTracker final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "AdImpressionTracker";
  static constexpr const char* kLifetimeRevenueKey = "Luma_LIFETIME_REVENUE";
  static constexpr std::array<double, 7> kRevenueFloors{0.1, 0.2, 0.3, 0.4, 0.5, 1, 2};

  // Reads the stored sum; a missing or unreadable one counts as 0.
  void GetLifetimeRevenue();
  void IncreaseLifetimeRevenue(std::optional<double> revenue = std::nullopt);

  double lifetimeRevenue() const { return lifetimeRevenue_; }

  // The shortest culture-independent text that reads back as the same double ("0.1", "1").
  static std::string InvariantText(double value);
  static std::optional<double> ParseInvariant(const std::string& text);

 private:
  double lifetimeRevenue_ = 0.0;
  int actualFloor_ = 0;
};

}  // namespace Tarnwell::HyperCasual
