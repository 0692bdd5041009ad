/*
 * Shows an interstitial through ShowFullScreenWebViewAd and turns its three reports into messages
 * carrying the ad id. The automatic close setting is guarded by the mutex and read when the show
 * runs, so a change made after a posted call still applies to it.
 */
#include "plugins/crosspromotion/web_view_interstitial.h"

#include "plugins/crosspromotion/on_main_thread.h"
#include "plugins/crosspromotion/web_view_full_screen.h"
#include "plugins/crosspromotion/web_view_messages.h"

namespace plugins {

namespace messages = web_view_messages;

const std::shared_ptr<WebViewInterstitial>& WebViewInterstitial::Shared() {
  static const std::shared_ptr<WebViewInterstitial> interstitial = std::make_shared<WebViewInterstitial>();
  return interstitial;
}

void WebViewInterstitial::ShowInterstitial(const std::string& adId, const std::string& hostPagePath,
                                           const std::string& displayContent) {
  if (OnMainThread([self = Shared(), adId, hostPagePath, displayContent] { self->Show(adId, hostPagePath, displayContent); })) {
    Show(adId, hostPagePath, displayContent);
  }
}

void WebViewInterstitial::SetAutoCloseFrames(std::optional<int> frames) {
  std::lock_guard lock(mutex_);
  autoCloseFrames_ = frames;
}

void WebViewInterstitial::Show(const std::string& adId, const std::string& hostPagePath,
                               const std::string& displayContent) {
  FullScreenOptions options;
  options.objectName = kObjectName;
  {
    // The lock covers just the copy. Held through the show, it would block a report handler that
    // calls SetAutoCloseFrames on the same thread.
    std::lock_guard lock(mutex_);
    options.autoCloseFrames = autoCloseFrames_;
  }
  FullScreenReports reports;
  reports.shown = [adId](bool shown) {
    messages::ToInterstitials(shown ? messages::kAdShown : messages::kAdFailedToShow, adId);
  };
  reports.clicked = [adId] { messages::ToInterstitials(messages::kAdClicked, adId); };
  // The reward flag is ignored: rewardSeconds stays 0 here, so it is false on every close.
  reports.hidden = [adId](bool) { messages::ToInterstitials(messages::kAdHidden, adId); };
  ShowFullScreenWebViewAd(adId, hostPagePath, displayContent, options, std::move(reports));
}

}  // namespace plugins
