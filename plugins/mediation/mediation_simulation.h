#pragma once
// How the desktop's mediation network behaves, read from
// <persistentDataPath>/mediation_simulation.json (every key optional, // comments allowed):
//
//   {
//     "seed": 7,                          // absent: the run's seed (SetDefaultSeed), else 1
//     "initializationSeconds": 0.5,       // real seconds until the SDK reports it is ready
//     "loadSeconds": 1.5,                 // real seconds a load takes before it fills or fails
//     "fillRate": 0.9,                    // chance a load fills, 0…1
//     "displayFailureRate": 0.02,         // chance a show fails to display, 0…1
//     "interstitialCloseSeconds": 5,      // the close button is enabled after this
//     "rewardedSeconds": 15,              // the video's length; the reward is earned at its end
//     "bannerRefreshSeconds": 30,         // a shown banner reloads (a new impression) this often
//     "networks": [{"name": "AppLovin", "interstitial": 0.012, "rewarded": 0.02, "banner": 0.0004}]
//                                         // revenue per impression in US dollars, by format
//   }
//
// The file is the tester's: a missing file gives the defaults with one warning; a file that does not
// parse, a rate outside 0…1 (clamped), a negative time (0) or a wrong type (the default)
// makes one warning for the whole file, naming every key that was mended.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plugins {

struct MediationNetwork {
  std::string name{};
  double interstitialRevenue = 0.0;
  double rewardedRevenue = 0.0;
  double bannerRevenue = 0.0;
  friend bool operator==(const MediationNetwork&, const MediationNetwork&) = default;
};

struct MediationSimulation {
  static constexpr std::string_view kFileName = "mediation_simulation.json";

  std::optional<std::uint32_t> seed{};
  double initializationSeconds = 0.5;
  double loadSeconds = 1.5;
  double fillRate = 0.9;
  double displayFailureRate = 0.02;
  double interstitialCloseSeconds = 5.0;
  double rewardedSeconds = 15.0;
  double bannerRefreshSeconds = 30.0;
  std::vector<MediationNetwork> networks{
      {"AppLovin", 0.012, 0.02, 0.0004},
      {"Google AdMob", 0.009, 0.016, 0.0003},
      {"Unity Ads", 0.007, 0.018, 0.0002},
  };

  // The file of the current persistent data folder, or the defaults when there is none.
  static MediationSimulation Load();
  // origin names the text in the warning.
  static MediationSimulation Parse(std::string_view json, std::string_view origin);
};

}  // namespace plugins
