#pragma once
// Follows the click URL's one redirect itself and opens where it leads; a store web page
// becomes a "market://details?..." address so the store app opens directly. Any failure passes
// the click on to the next target.
#include <string>
#include <string_view>

#include "framework/crosspromo/i_click_target.h"

namespace Velmora::CrossPromo {

class RedirectAndOpenStoreClickTarget final : public IClickTarget {
 public:
  static constexpr std::string_view kStoreWebHost = "play.google.com";

  int Priority() const override { return 80; }
  void Initialize() override {}
  void Deinitialize() override {}
  engine::Task<bool> ExecuteClick(AdUnit adUnit, DisplayedAdInfo info) override;

  // What a redirect target becomes: the store address for the store's web host, else itself.
  // Empty when the text is not an absolute http, https or market URL.
  static std::string StoreAddressFor(std::string_view target);
};

}  // namespace Velmora::CrossPromo
