/*
 * Hands a full-screen ad to the native web view and ends it once hidden. Show returns no outcome;
 * that comes back later as events through the controller.
 */
#include "framework/crosspromo/interstitial.h"

#include "engine/platform/native/native_plugins.h"
#include "framework/core/log.h"
#include "plugins/api/native_web_view_interstitial.h"

namespace Velmora::CrossPromo {

void Interstitial::Show() {
  ThrowIfDestroyed();
  const std::string content = DisplayContent();
  Log::Info("[CP] Show interstitial with id " + identifier() + ".\nHost asset " + localHostAssetUrl() +
            "\nContents:" + content);
  engine::NativePlugins::Call<plugins::INativeWebViewInterstitial>(
      "ShowInterstitial",
      [&](plugins::INativeWebViewInterstitial& view) { view.ShowInterstitial(identifier(), localHostAssetUrl(), content); });
}

void Interstitial::Hide() {
  // Raised before the ad is marked destroyed, so handlers run ahead of the state in which Show
  // throws.
  Hidden();
  MarkDestroyed();
}

}  // namespace Velmora::CrossPromo
