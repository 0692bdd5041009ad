#pragma once
// The promoted apps, one JSON file each in the catalogue folder (see catalogue/*.json):
//
//   {"app_id": "com.example.game", "app_name": "Game", "app_type": "game",
//    "colors": ["#e4572e", "#ffc914"], "tagline": "…", "impression_tracking": true,
//    "units": ["banner", "video", "interstitial", "rewarded"]}
//
// A catalogue is checked whole when it is loaded and then never changes, so the server's
// threads read it without a lock. A file that is not such an object, a duplicate app id, or
// an empty folder is a CatalogueError naming the file and the fault: the server refuses to
// start rather than answer with half a catalogue.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/houseads_server/promoted_app.h"

namespace houseads {

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HouseAdsCatalogue {
 public:
  // Every *.json of the folder, in file-name order (the order of the queue answers).
  static HouseAdsCatalogue Load(const std::filesystem::path& folder);
  // One app's text; origin names it in errors.
  static PromotedApp ParseApp(std::string_view json, std::string_view origin);

  explicit HouseAdsCatalogue(std::vector<PromotedApp> apps);

  const std::vector<PromotedApp>& apps() const { return apps_; }
  const PromotedApp* Find(std::string_view appId) const;

  // Package names as the stores accept them: dot-separated segments of letters, digits and
  // '_', each starting with a letter, at least two segments. They go into URL paths and
  // folder names, so nothing else may pass.
  static bool IsPackageName(std::string_view text);

 private:
  std::vector<PromotedApp> apps_;
};

}  // namespace houseads
