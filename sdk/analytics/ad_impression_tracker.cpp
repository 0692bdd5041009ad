/*
 * Keeps a running sum of ad revenue in the player preferences and logs an event for each floor it
 * passes. GetLifetimeRevenue has to run before the first IncreaseLifetimeRevenue, which writes the
 * sum in memory over the stored one.
 */
#include "sdk/analytics/ad_impression_tracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/platform/player_prefs.h"
#include "sdk/analytics/firebase_binding.h"

namespace Tarnwell::HyperCasual {

std::string AdImpressionTracker::InvariantText(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : "0";
}

std::optional<double> AdImpressionTracker::ParseInvariant(const std::string& text) {
  double value = 0.0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  // The whole text must be a number: "0,25" stops at the comma and is refused. The finite test is
  // needed because from_chars also accepts "inf" and "nan".
  if (text.empty() || error != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

void AdImpressionTracker::GetLifetimeRevenue() {
  lifetimeRevenue_ = 0.0;
  if (!engine::PlayerPrefs::HasKey(kLifetimeRevenueKey)) return;
  if (const auto stored = ParseInvariant(engine::PlayerPrefs::GetString(kLifetimeRevenueKey, ""))) {
    lifetimeRevenue_ = *stored;
  }
}

void AdImpressionTracker::IncreaseLifetimeRevenue(std::optional<double> revenue) {
  // A network reporting a negative or non-finite revenue would corrupt the stored sum for good.
  if (revenue && std::isfinite(*revenue) && *revenue > 0.0) lifetimeRevenue_ += *revenue;
  // One payment can pass several floors: a sum going from 0.05 to 0.35 logs 0.1, 0.2 and 0.3 and
  // stops at 0.4. A sum equal to a floor has not passed it.
  while (actualFloor_ < static_cast<int>(kRevenueFloors.size()) && lifetimeRevenue_ > kRevenueFloors[actualFloor_]) {
    std::string suffix = InvariantText(kRevenueFloors[actualFloor_]);
    std::replace(suffix.begin(), suffix.end(), '.', '_');
    ++actualFloor_;
    FirebaseBinding::LogEventOnce("ad_revenue_over_" + suffix);
  }
  engine::PlayerPrefs::SetString(kLifetimeRevenueKey, InvariantText(lifetimeRevenue_));
}

}  // namespace Tarnwell::HyperCasual
