/*
 * Shows one full-screen ad or reports that it could not. The checks run in order (open ad, scene,
 * content), and the first to fail leaves its reason in content.error and a null picture, so all of
 * them share one path that logs and calls shown(false). Otherwise the view takes over the click
 * and close reports, and shown(true) comes last, once the view exists.
 */
#include "plugins/crosspromotion/web_view_full_screen.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "plugins/crosspromotion/web_view_ad_view.h"
#include "plugins/crosspromotion/web_view_content.h"

namespace plugins {

void ShowFullScreenWebViewAd(const std::string& adId, const std::string& hostPagePath,
                             const std::string& displayContent, const FullScreenOptions& options,
                             FullScreenReports reports) {
  WebViewContent content;
  engine::Scene* scene = engine::Scene::Active();
  if (WebViewAdView::OpenFullScreen() != nullptr) {
    content.error = "another full-screen house ad is still on screen; close it before showing the next";
  } else if (scene == nullptr) {
    content.error = "there is no active scene to draw it in";
  } else {
    content = WebViewContentLoader::Load(hostPagePath, displayContent);
  }
  if (!content.picture) {
    engine::Debug::LogWarning(std::string(options.objectName) + ": cannot show ad " + adId + ": " + content.error +
                              "; the game is told it failed to show");
    if (reports.shown) reports.shown(false);
    return;
  }
  WebViewAdView::Settings settings;
  settings.layout = WebViewAdView::Layout::FullScreen;
  settings.picture = std::move(content.picture);
  settings.autoCloseFrames = options.autoCloseFrames;
  settings.rewardSeconds = options.rewardSeconds;
  // These two are moved out only on success, so a failed show is followed by neither.
  settings.onClick = std::move(reports.clicked);
  settings.onClose = std::move(reports.hidden);
  WebViewAdView::Open(*scene, options.objectName, std::move(settings));
  if (reports.shown) reports.shown(true);
}

}  // namespace plugins
