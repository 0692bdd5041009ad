#pragma once
// A house ad drawn inside the game's own UI: its video plays, muted, into a render texture the
// caller shows (a raw image, say), on a video player it adds to the caller's host object.
// With AutoDisplayNextCreation it moves on to the placement's next ad at the end of each
// video; otherwise it loops (LoopCreationInManualMode) or hides. Main thread; Show from
// another thread hands the display step to the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "engine/render/render_texture.h"
#include "engine/render/video_player.h"
#include "framework/crosspromo/cross_promo_service_link.h"
#include "framework/crosspromo/displayed_ad_info.h"
#include "framework/crosspromo/i_ad.h"

namespace Velmora::CrossPromo {

class EmbeddedSquare final : public IAd, public std::enable_shared_from_this<EmbeddedSquare> {
 public:
  using HideHandler = std::function<void(EmbeddedSquare&)>;

  EmbeddedSquare(ServiceLink link, std::string assetUrl, DisplayedAdInfo info)
      : link_(std::move(link)), assetUrl_(std::move(assetUrl)), currentlyDisplayedAdInfo_(std::move(info)) {}
  ~EmbeddedSquare() override;

  // Throws InvalidOperationError once hidden, std::invalid_argument naming
  // "hideElementDisplayingAdHandler", "host" or "targetTexture" when one is missing.
  void Show(std::shared_ptr<engine::RenderTexture> targetTexture, engine::GameObject* host, HideHandler hideElementDisplayingAdHandler);
  // Shows the placement's next ad, or hides when there is none.
  void Next();

  // Needs a render texture and a host: always throws NotSupportedError.
  void Show() override;
  void Click() override;
  void Hide() override;
  void Destroy() override { Hide(); }
  void Impress() override;

  bool AutoExecuteImpression = true;
  bool AutoDisplayNextCreation = true;
  bool LoopCreationInManualMode = true;

  const std::string& assetUrl() const { return assetUrl_; }
  bool isVideo() const { return isVideo_; }
  const DisplayedAdInfo& currentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo_; }
  bool isDestroyed() const { return isDestroyed_; }
  engine::VideoPlayer* videoPlayer() const { return videoPlayer_.get(); }
  bool IsClickRunning() const { return currentClickTask_.valid() && !currentClickTask_.IsCompleted(); }

 private:
  void ShowInternal();
  void OnVideoEnded();
  void ReportImpression();
  void ThrowIfDestroyed() const;

  ServiceLink link_;
  std::string assetUrl_;
  bool isVideo_ = true;
  DisplayedAdInfo currentlyDisplayedAdInfo_;
  bool isDestroyed_ = false;
  engine::Ref<engine::VideoPlayer> videoPlayer_;
  engine::Subscription endSubscription_{};
  engine::Ref<engine::GameObject> host_;
  std::shared_ptr<engine::RenderTexture> targetTexture_;
  HideHandler hideElementDisplayingAd_;
  engine::Task<void> currentClickTask_;
};

}  // namespace Velmora::CrossPromo
