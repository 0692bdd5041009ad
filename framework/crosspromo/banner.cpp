/*
 * Passes a banner's show, hide and destroy calls to the native banner web view and keeps the ad's
 * own state in step with them.
 */
#include "framework/crosspromo/banner.h"

#include "engine/platform/native/native_plugins.h"
#include "framework/core/log.h"
#include "plugins/api/native_web_view_banner.h"

namespace Velmora::CrossPromo {

void Banner::Show() {
  // Comes first so that a destroyed banner throws before anything is logged or sent to the native
  // view.
  ThrowIfDestroyed();
  const std::string content = DisplayContent();
  Log::Info("[CP] Show banner with id " + identifier() + ".\nHost asset " + localHostAssetUrl() + "\nContents:" + content);
  engine::NativePlugins::Call<plugins::INativeWebViewBanner>(
      "ShowBanner", [&](plugins::INativeWebViewBanner& view) { view.ShowBanner(identifier(), localHostAssetUrl(), content); });
}

void Banner::Hide() {
  Log::Info("[CP] Hide banner");
  engine::NativePlugins::Call<plugins::INativeWebViewBanner>("HideBanner",
                                                             [](plugins::INativeWebViewBanner& view) { view.HideBanner(); });
  Hidden();
}

void Banner::Destroy() {
  // Marked before the native call, so the ad already counts as destroyed while the view unloads.
  MarkDestroyed();
  engine::NativePlugins::Call<plugins::INativeWebViewBanner>(
      "UnloadBanner", [](plugins::INativeWebViewBanner& view) { view.UnloadBanner(); });
}

}  // namespace Velmora::CrossPromo
