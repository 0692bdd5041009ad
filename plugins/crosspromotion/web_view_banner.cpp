/*
 * Runs the one banner strip and reports its events. Each public call goes through OnMainThread,
 * which either lets it act at once or posts the same work for later. Two fields carry the state:
 * view_ is the strip on screen and loadedId_ the banner still loaded. Hide clears just the first,
 * so Unload can still name a hidden banner.
 */
#include "plugins/crosspromotion/web_view_banner.h"

#include "engine/core/debug.h"
#include "plugins/crosspromotion/web_view_content.h"
#include "plugins/crosspromotion/web_view_messages.h"
#include "plugins/crosspromotion/on_main_thread.h"

namespace plugins {
namespace {

namespace messages = web_view_messages;

}  // namespace

const std::shared_ptr<WebViewBanner>& WebViewBanner::Shared() {
  static const std::shared_ptr<WebViewBanner> banner = std::make_shared<WebViewBanner>();
  return banner;
}

void WebViewBanner::ShowBanner(const std::string& bannerId, const std::string& hostPagePath,
                               const std::string& displayContent) {
  // The posted work keeps copies of the strings, since the caller's references may be gone by the
  // time it runs.
  if (OnMainThread([self = Shared(), bannerId, hostPagePath, displayContent] {
        self->Show(bannerId, hostPagePath, displayContent);
      })) {
    Show(bannerId, hostPagePath, displayContent);
  }
}

void WebViewBanner::HideBanner() {
  if (OnMainThread([self = Shared()] { self->Hide(); })) Hide();
}

void WebViewBanner::UnloadBanner() {
  if (OnMainThread([self = Shared()] { self->Unload(); })) Unload();
}

WebViewAdView* WebViewBanner::View() const {
  WebViewAdView* view = view_.get();
  return view != nullptr && !view->closed() && view->gameObject().activeSelf() ? view : nullptr;
}

void WebViewBanner::TakeDown() {
  // Closing sends no message of its own, because Show sets no onClose; callers do the reporting.
  if (WebViewAdView* view = view_.get()) view->Close();
  view_ = {};
}

void WebViewBanner::Show(const std::string& bannerId, const std::string& hostPagePath,
                         const std::string& displayContent) {
  // With A loaded, showing B reports A as overridden even if A was hidden; showing A again reports
  // nothing here.
  if (!loadedId_.empty() && loadedId_ != bannerId) messages::ToBanners(messages::kBannerOverriden, loadedId_);
  TakeDown();
  // Cleared before loading, so after a failed show nothing counts as loaded and Unload stays
  // silent.
  loadedId_.clear();

  engine::Scene* scene = engine::Scene::Active();
  WebViewContent content = WebViewContentLoader::Load(hostPagePath, displayContent);
  // Load needs no scene and can succeed without one; this turns that case into an ordinary
  // failure, so both share one report.
  if (scene == nullptr && content.picture) content = {nullptr, "there is no active scene to draw it in"};
  if (!content.picture) {
    engine::Debug::LogWarning("WebViewBanner: cannot show banner " + bannerId + ": " + content.error +
                              "; the game is told OnBannerFailedToShow");
    messages::ToBanners(messages::kBannerFailedToShow, bannerId);
    return;
  }
  WebViewAdView::Settings settings;
  settings.layout = WebViewAdView::Layout::BannerStrip;
  settings.picture = content.picture;
  settings.onClick = [bannerId] { messages::ToBanners(messages::kBannerClicked, bannerId); };
  view_ = engine::Ref<WebViewAdView>(WebViewAdView::Open(*scene, kObjectName, std::move(settings)));
  loadedId_ = bannerId;
  messages::ToBanners(messages::kBannerShown, bannerId);
}

void WebViewBanner::Hide() { TakeDown(); }

void WebViewBanner::Reset() {
  // The strip, if any, goes with its scene.
  view_ = {};
  loadedId_.clear();
}

void WebViewBanner::Unload() {
  TakeDown();
  // A second Unload in a row finds the id empty and sends nothing.
  if (loadedId_.empty()) return;
  messages::ToBanners(messages::kBannerUnloaded, loadedId_);
  loadedId_.clear();
}

}  // namespace plugins
