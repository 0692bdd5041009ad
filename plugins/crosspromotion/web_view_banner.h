#pragma once
// The desktop's "com.tarnwell.crosspromotion.WebViewBanner": the banner's picture in a strip
// along the bottom of the game window (web_view_ad_view.h), reporting to
// "core_CrossPromo_banners" with the banner id as a web view does:
//
//   ShowBanner    OnBannerShown, or OnBannerFailedToShow when the page or the picture cannot
//                 be shown; a banner still loaded under another id is first reported
//                 OnBannerOverriden and taken down
//   press         OnBannerClicked, once per display
//   HideBanner    takes the strip off the screen, no message (the game reports the hide)
//   UnloadBanner  OnBannerUnloaded for the banner loaded, if any
//
// A banner shown again (the same id after HideBanner) is a new display: shown and click are
// reported again. The store is opened by the game's click handling, not here: the banner
// page knows no store address.
//
// Threads: any, as plug-in calls are; a call from another thread acts in the main thread's
// next dispatch.
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "plugins/api/native_web_view_banner.h"
#include "plugins/crosspromotion/web_view_ad_view.h"

namespace plugins {

class WebViewBanner final : public INativeWebViewBanner {
 public:
  static constexpr const char* kObjectName = "WebViewBanner";

  // The process's stand-in, the one RegisterDesktopPlugins registers.
  static const std::shared_ptr<WebViewBanner>& Shared();

  void ShowBanner(const std::string& bannerId, const std::string& hostPagePath,
                  const std::string& displayContent) override;
  void HideBanner() override;
  void UnloadBanner() override;

  // Forgets the banner loaded, without a message, as in a fresh process (tests). Main thread.
  void Reset();

  // The strip on screen, or null (hidden, unloaded, or never shown).
  WebViewAdView* View() const;
  // The id of the banner loaded, shown or hidden; empty after UnloadBanner.
  const std::string& loadedId() const { return loadedId_; }

 private:
  void Show(const std::string& bannerId, const std::string& hostPagePath, const std::string& displayContent);
  void Hide();
  void Unload();
  void TakeDown();

  std::string loadedId_;
  engine::Ref<WebViewAdView> view_;
};

}  // namespace plugins
