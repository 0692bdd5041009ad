/*
 * Shows the ad in the native web view and later settles its result. The identifier given in Show
 * is what the view's events carry back, by which the controller finds this ad and calls
 * HideWithResult.
 */
#include "framework/crosspromo/rewarded.h"

#include "engine/platform/native/native_plugins.h"
#include "framework/core/log.h"
#include "framework/crosspromo/web_view_ad_event_listener.h"
#include "plugins/api/native_web_view_rewarded.h"

namespace Velmora::CrossPromo {

void Rewarded::Show() {
  ThrowIfDestroyed();
  const std::string content = DisplayContent();
  Log::Info("[CP] Show rewarded with id " + identifier() + ".\nHost asset " + localHostAssetUrl() + "\nContents:" + content);
  engine::NativePlugins::Call<plugins::INativeWebViewRewarded>("ShowRewarded", [&](plugins::INativeWebViewRewarded& view) {
    view.ShowRewarded(identifier(), localHostAssetUrl(), content, std::make_shared<WebViewAdEventListener>());
  });
}

void Rewarded::HideWithResult(bool grantReward) {
  // Both fields are set before the notifications, so a handler that reads GrantReward or calls
  // Show already meets the final state.
  MarkDestroyed();
  grantReward_ = grantReward;
  HiddenWithResult(grantReward);
  Hidden();
}

}  // namespace Velmora::CrossPromo
