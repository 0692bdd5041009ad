/*
 * Shows a rewarded ad and turns what happens to it on screen into text events for the listener
 * that came with the show. ShowRewarded refuses a show without a listener, gets onto the main
 * thread and calls Show, which copies the settings and hands three callbacks to
 * ShowFullScreenWebViewAd. Each callback goes through Report, which passes the event on in a later
 * dispatch. The two settings are shared between threads under mutex_.
 */
#include "plugins/crosspromotion/web_view_rewarded.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/main_thread_dispatcher.h"
#include "plugins/crosspromotion/on_main_thread.h"
#include "plugins/crosspromotion/web_view_full_screen.h"

namespace plugins {
namespace {

using Listener = std::shared_ptr<INativeWebViewAdEventListener>;

// As a web view's callbacks come from the platform's own loop: in a later dispatch.
void Report(const Listener& listener, const std::string& adId, const char* eventId, std::string data) {
  // The closure owns copies of the listener and the texts, since it may run after Report has
  // returned.
  auto call = [listener, adId, eventId, data = std::move(data)] { listener->OnAdEventReceived(adId, eventId, data); };
  if (engine::MainThreadDispatcher* dispatcher = engine::MainThreadDispatcher::Current()) {
    dispatcher->Post(std::move(call));
  } else {
    call();
  }
}

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

const std::shared_ptr<WebViewRewarded>& WebViewRewarded::Shared() {
  static const std::shared_ptr<WebViewRewarded> rewarded = std::make_shared<WebViewRewarded>();
  return rewarded;
}

void WebViewRewarded::ShowRewarded(const std::string& adId, const std::string& hostPagePath,
                                   const std::string& displayContent, Listener listener) {
  if (!listener) {
    engine::Debug::LogError("WebViewRewarded: ShowRewarded for ad " + adId +
                            " came without a listener, so nothing could hear about it; it is not shown. Pass a "
                            "WebViewAdEventListner with every show");
    return;
  }
  // The lambda copies the texts because the caller's references may be gone when it runs. A true
  // result means this thread goes on and calls Show itself.
  if (OnMainThread([self = Shared(), adId, hostPagePath, displayContent, listener] {
        self->Show(adId, hostPagePath, displayContent, listener);
      })) {
    Show(adId, hostPagePath, displayContent, listener);
  }
}

void WebViewRewarded::SetAutoCloseFrames(std::optional<int> frames) {
  std::lock_guard lock(mutex_);
  autoCloseFrames_ = frames;
}

void WebViewRewarded::SetRewardSeconds(double seconds) {
  std::lock_guard lock(mutex_);
  // NaN fails the comparison too, so it gives 5.0 just as 0 and -1 do, while 2.5 is kept.
  rewardSeconds_ = seconds > 0.0 ? seconds : kDefaultRewardSeconds;
}

void WebViewRewarded::Show(const std::string& adId, const std::string& hostPagePath,
                           const std::string& displayContent, const Listener& listener) {
  FullScreenOptions options;
  options.objectName = kObjectName;
  {
    // The lock covers the copying alone and is free again before the ad opens; a setting changed
    // later does not alter this ad's options.
    std::lock_guard lock(mutex_);
    options.autoCloseFrames = autoCloseFrames_;
    options.rewardSeconds = rewardSeconds_;
  }
  FullScreenReports reports;
  reports.shown = [listener, adId](bool shown) { Report(listener, adId, "shown", Flag(shown)); };
  reports.clicked = [listener, adId] { Report(listener, adId, "click", ""); };
  reports.hidden = [listener, adId](bool earned) { Report(listener, adId, "hidden", Flag(earned)); };
  ShowFullScreenWebViewAd(adId, hostPagePath, displayContent, options, std::move(reports));
}

}  // namespace plugins
