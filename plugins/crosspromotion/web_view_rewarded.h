#pragma once
// The desktop's "com.tarnwell.crosspromotion.WebViewRewarded": the ad's picture full screen
// with a close button and the seconds left to the reward (web_view_full_screen.h),
// reporting through the listener given with the show, as OnAdEventReceived(ad id, event,
// data): "shown" with "True" (or "False" when it cannot be shown), "click" with "" at most
// once, then "hidden" with "True" when it was up for the reward time, else "False". The
// listener is called in the main thread's dispatch, never inside the ShowRewarded call, and
// kept only while the ad is on screen.
//
// The reward time is real time, kDefaultRewardSeconds unless SetRewardSeconds says
// otherwise. SetAutoCloseFrames (the app's bot run) closes each ad by itself, once it has
// been up that many frames and earned its reward.
//
// Threads: any, as plug-in calls are.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "plugins/api/native_web_view_rewarded.h"

namespace plugins {

class WebViewRewarded final : public INativeWebViewRewarded {
 public:
  static constexpr const char* kObjectName = "WebViewRewarded";
  static constexpr double kDefaultRewardSeconds = 5.0;

  // The process's stand-in, the one RegisterDesktopPlugins registers.
  static const std::shared_ptr<WebViewRewarded>& Shared();

  void ShowRewarded(const std::string& adId, const std::string& hostPagePath, const std::string& displayContent,
                    std::shared_ptr<INativeWebViewAdEventListener> listener) override;

  void SetAutoCloseFrames(std::optional<int> frames);
  // Values of 0 or below go back to the default.
  void SetRewardSeconds(double seconds);
  // Back to the defaults (tests).
  void Reset() {
    SetAutoCloseFrames(std::nullopt);
    SetRewardSeconds(kDefaultRewardSeconds);
  }

 private:
  void Show(const std::string& adId, const std::string& hostPagePath, const std::string& displayContent,
            const std::shared_ptr<INativeWebViewAdEventListener>& listener);

  mutable std::mutex mutex_;
  std::optional<int> autoCloseFrames_;
  double rewardSeconds_ = kDefaultRewardSeconds;
};

}  // namespace plugins
