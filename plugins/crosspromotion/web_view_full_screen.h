#pragma once
// What the interstitial and the rewarded web views share: one full-screen ad at a time over
// the game, reported through the caller's three reports. Showing checks the host page and
// draws the content's picture (web_view_content.h); a show while another full-screen house
// ad is up, a page or picture that cannot be shown, or no scene to draw in, is reported as a
// failure to show (and logged), never as a show.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>

namespace plugins {

struct FullScreenReports {
  std::function<void(bool shown)> shown;
  std::function<void()> clicked;  // at most once per display
  std::function<void(bool rewardEarned)> hidden;  // once, after a show
};

struct FullScreenOptions {
  const char* objectName = "WebViewFullScreen";
  std::optional<int> autoCloseFrames;
  double rewardSeconds = 0.0;
};

void ShowFullScreenWebViewAd(const std::string& adId, const std::string& hostPagePath,
                             const std::string& displayContent, const FullScreenOptions& options,
                             FullScreenReports reports);

}  // namespace plugins
