#pragma once
// What the banner, the interstitial and the rewarded ad share: a web view of the native layer
// shows them, reports back through their controller, and each object reports its impression
// once however often the web view says it was shown.
#include <functional>
#include <memory>
#include <string>

#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/cross_promo_service_link.h"
#include "framework/crosspromo/displayed_ad_info.h"

namespace Velmora::CrossPromo {

struct WebViewAdContent {
  std::string identifier{};
  std::string localHostAssetUrl{};
  std::string localContentAssetUrl{};
  DisplayedAdInfo currentlyDisplayedAdInfo{};
};

class WebViewAd {
 public:
  WebViewAd(AdUnit unit, ServiceLink link, WebViewAdContent content)
      : unit_(unit), link_(std::move(link)), content_(std::move(content)) {}

  const std::string& identifier() const { return content_.identifier; }
  const std::string& localHostAssetUrl() const { return content_.localHostAssetUrl; }
  const std::string& localContentAssetUrl() const { return content_.localContentAssetUrl; }
  const DisplayedAdInfo& currentlyDisplayedAdInfo() const { return content_.currentlyDisplayedAdInfo; }
  bool isDestroyed() const { return isDestroyed_; }
  bool impressionTracked() const { return impressionTracked_; }

  // The JSON object the host page reads its content file from.
  std::string DisplayContent() const;

 protected:
  // Reports the impression unless this object reported one already.
  void ReportImpression();
  // Awaits the service's click dispatch, then calls clicked; errors are logged.
  void DispatchClick(std::function<void()> clicked);
  void MarkDestroyed() { isDestroyed_ = true; }
  void ThrowIfDestroyed() const;

 private:
  AdUnit unit_;
  ServiceLink link_;
  WebViewAdContent content_;
  bool isDestroyed_ = false;
  bool impressionTracked_ = false;
};

// A new identifier in the standard GUID text form ("0f8fad5b-d9cb-469f-a165-70867728950e").
std::string NewGuid();

}  // namespace Velmora::CrossPromo
