#pragma once
// What the banner, the interstitial and the rewarded ad share: a web view of the native layer
// shows them and reports back through their controller, and each object reports its
// impression once however often the web view says it was shown. TInterface is IAd or
// IRewardedAd.
#include <functional>
#include <memory>
#include <string>

#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/cross_promo_service_link.h"
#include "framework/crosspromo/displayed_ad_info.h"
#include "framework/crosspromo/i_ad.h"

namespace Velmora::CrossPromo {

struct WebViewAdContent {
  std::string identifier{};
  std::string localHostAssetUrl{};
  std::string localContentAssetUrl{};
  DisplayedAdInfo currentlyDisplayedAdInfo{};
};

// The parts that need no interface: the content, the JSON for the host page, the service.
class WebViewAdState {
 public:
  WebViewAdState(AdUnit unit, ServiceLink link, WebViewAdContent content)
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
  // Throws InvalidOperationError once destroyed.
  void ThrowIfDestroyed() const;

 private:
  AdUnit unit_;
  ServiceLink link_;
  WebViewAdContent content_;
  bool isDestroyed_ = false;
  bool impressionTracked_ = false;
};

template <class TInterface>
class WebViewAd : public TInterface, public WebViewAdState, public std::enable_shared_from_this<WebViewAd<TInterface>> {
 public:
  using WebViewAdState::WebViewAdState;

  void Click() override {
    std::weak_ptr<WebViewAd> weak = this->weak_from_this();
    DispatchClick([weak] {
      if (auto self = weak.lock()) self->Clicked();
    });
  }
  void Impress() override { ReportImpression(); }

  // The web view's answer to Show.
  void Executed(bool success) {
    if (success) {
      ReportImpression();
      this->Shown();
    } else {
      this->ShowFailed();
    }
  }
};

// A new identifier in the standard GUID text form ("0f8fad5b-d9cb-469f-a165-70867728950e").
std::string NewGuid();

}  // namespace Velmora::CrossPromo
