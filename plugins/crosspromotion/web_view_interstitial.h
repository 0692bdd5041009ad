#pragma once
// The desktop's "com.tarnwell.crosspromotion.WebViewInterstitial": the ad's picture full
// screen with a close button (web_view_full_screen.h), reporting to
// "core_CrossPromo_Interstitials" with the ad id: OnAdShown or OnAdFailedToShow, then
// OnAdClicked at most once, then OnAdHidden when it closes (also when its scene goes).
//
// Headless runs have nobody to close it: SetAutoCloseFrames (the app's bot run) closes each
// ad that many frames after it appeared.
//
// Threads: any, as plug-in calls are; a call from another thread acts in the main thread's
// next dispatch.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "plugins/api/native_web_view_interstitial.h"

namespace plugins {

class WebViewInterstitial final : public INativeWebViewInterstitial {
 public:
  static constexpr const char* kObjectName = "WebViewInterstitial";

  // The process's stand-in, the one RegisterDesktopPlugins registers.
  static const std::shared_ptr<WebViewInterstitial>& Shared();

  void ShowInterstitial(const std::string& adId, const std::string& hostPagePath,
                        const std::string& displayContent) override;

  void SetAutoCloseFrames(std::optional<int> frames);
  // Back to waiting for the player (tests).
  void Reset() { SetAutoCloseFrames(std::nullopt); }

 private:
  void Show(const std::string& adId, const std::string& hostPagePath, const std::string& displayContent);

  mutable std::mutex mutex_;
  std::optional<int> autoCloseFrames_;
};

}  // namespace plugins
