/*
 * Plays ad videos into the caller's render texture, with one object carrying a whole sequence of
 * ads. Show stores the texture, host and hide handler; ShowInternal then prepares the player,
 * starts it and reports the impression. The end of a video leads through OnVideoEnded to Next or
 * Hide, and a click can lead to either too. Hide is final: it sets isDestroyed_, after which Show,
 * Next and a second Hide throw.
 */
#include "framework/crosspromo/embedded_square.h"

#include <stdexcept>

#include "engine/core/scene.h"
#include "framework/core/log.h"
#include "framework/core/thread_utility.h"
#include "framework/crosspromo/ad_errors.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/embedded_square_controller.h"

namespace Velmora::CrossPromo {

EmbeddedSquare::~EmbeddedSquare() {
  if (engine::VideoPlayer* player = videoPlayer_.get()) player->loopPointReached.Remove(endSubscription_);
}

void EmbeddedSquare::ThrowIfDestroyed() const {
  if (isDestroyed_) throw InvalidOperationError(kDisposedAdMessage);
}

void EmbeddedSquare::Show(std::shared_ptr<engine::RenderTexture> targetTexture, engine::GameObject* host,
                          HideHandler hideElementDisplayingAdHandler) {
  ThrowIfDestroyed();
  if (!hideElementDisplayingAdHandler) {
    throw std::invalid_argument("Value cannot be null. (Parameter 'hideElementDisplayingAdHandler')");
  }
  if (host == nullptr) throw std::invalid_argument("Value cannot be null. (Parameter 'host')");
  if (!targetTexture) throw std::invalid_argument("Value cannot be null. (Parameter 'targetTexture')");
  hideElementDisplayingAd_ = std::move(hideElementDisplayingAdHandler);
  host_ = engine::Ref<engine::GameObject>(host);
  targetTexture_ = std::move(targetTexture);
  if (Utility::ThreadUtility::IsMainThread()) {
    ShowInternal();
    return;
  }
  // The queued step holds a weak pointer, so it doesn't keep the ad alive: if the caller drops the
  // square first, nothing is shown.
  std::weak_ptr<EmbeddedSquare> weak = weak_from_this();
  Utility::ThreadUtility::ExecuteOnMainThread([weak] {
    if (auto self = weak.lock()) self->ShowInternal();
  });
}

void EmbeddedSquare::ShowInternal() {
  engine::GameObject* host = host_.get();
  // Checked again because the ad may have been hidden, or the host destroyed, between Show and a
  // queued run.
  if (isDestroyed_ || host == nullptr) return;
  engine::VideoPlayer* player = videoPlayer_.get();
  if (player == nullptr) {
    player = &host->AddComponent<engine::VideoPlayer>();
    videoPlayer_ = engine::Ref<engine::VideoPlayer>(player);
    // A subscription left from an earlier player means nothing to the new one; clearing it makes
    // the check below subscribe again.
    endSubscription_ = {};
  }
  player->source = engine::VideoSource::Url;
  player->renderMode = engine::VideoRenderMode::RenderTexture;
  player->targetTexture = targetTexture_;
  player->audioOutputMode = engine::VideoAudioOutputMode::None;
  player->playOnAwake = true;
  // Next after a click arrives here with the subscription still in place; adding another would run
  // OnVideoEnded twice for one video.
  if (!endSubscription_) {
    std::weak_ptr<EmbeddedSquare> weak = weak_from_this();
    endSubscription_ = player->loopPointReached.Add([weak](engine::VideoPlayer&) {
      if (auto self = weak.lock()) self->OnVideoEnded();
    });
  }
  // With AutoDisplayNextCreation set the video plays once, whatever the loop flag says, so that
  // its end can bring the next ad. With both flags false it also plays once, and OnVideoEnded then
  // hides the square.
  player->isLooping = !AutoDisplayNextCreation && LoopCreationInManualMode;
  player->SetUrl(assetUrl_);
  player->Play();
  Shown();
  // Every creation shown counts as seen, also after Next; Impress adds one in manual mode.
  ReportImpression();
  Log::Info("[CP] Show embedded square with promoted app id " + currentlyDisplayedAdInfo_.promotedAppId + ".");
}

void EmbeddedSquare::OnVideoEnded() {
  // Unsubscribing first lets ShowInternal subscribe afresh if Next continues. A looping video
  // needs no further end events.
  if (engine::VideoPlayer* player = videoPlayer_.get()) player->loopPointReached.Remove(endSubscription_);
  endSubscription_ = {};
  if (isDestroyed_) return;
  if (AutoDisplayNextCreation) {
    Next();
  } else if (!LoopCreationInManualMode) {
    Hide();
  }
}

void EmbeddedSquare::Next() {
  ThrowIfDestroyed();
  std::shared_ptr<EmbeddedSquare> next;
  if (link_->service != nullptr) next = link_->service->GetAd<EmbeddedSquare>(currentlyDisplayedAdInfo_.placementIdentifier);
  if (!next) {
    Hide();
    return;
  }
  // The fetched square is just a carrier: its URL and ad info move into this object, so the
  // caller's pointer, texture and hide handler stay valid across ads.
  assetUrl_ = next->assetUrl_;
  isVideo_ = next->isVideo_;
  currentlyDisplayedAdInfo_ = next->currentlyDisplayedAdInfo_;
  ShowInternal();
}

void EmbeddedSquare::Show() {
  throw NotSupportedError(
      "This method is not supported for EmbeddedSquare. Use Show(targetTexture, host, hideElementDisplayingAdHandler) "
      "with a render texture and a host object instead.");
}

void EmbeddedSquare::Click() {
  // A second click is ignored while the task of the previous one is still running.
  if (IsClickRunning()) return;
  try {
    ThrowIfDestroyed();
    if (link_->service == nullptr) throw InvalidOperationError("CrossPromo: the service that made this ad is gone");
    CrossPromoService& service = *link_->service;
    // Must come before the switch: Next overwrites currentlyDisplayedAdInfo_, and the click would
    // then be reported for the wrong ad.
    currentClickTask_ = service.ExecuteClickAsync(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
    Clicked();
    const auto* configuration =
        dynamic_cast<const EmbeddedSquareAdUnitConfiguration*>(service.GetAdUnitConfiguration(AdUnit::EmbeddedSquare));
    // Without a configuration of the expected type, a click moves on to the next video.
    const EmbeddedSquareBehaviourOnClick behaviour =
        configuration != nullptr ? configuration->behaviourOnClick : EmbeddedSquareBehaviourOnClick::ShowNextVideo;
    switch (behaviour) {
      case EmbeddedSquareBehaviourOnClick::DoNothing: break;
      case EmbeddedSquareBehaviourOnClick::Hide: Hide(); break;
      case EmbeddedSquareBehaviourOnClick::ShowNextVideo: Next(); break;
    }
  } catch (const std::exception& error) {
    Log::ErrorFormat("[CP] Exception during click.\n{0}", error.what());
  }
}

void EmbeddedSquare::Hide() {
  ThrowIfDestroyed();
  // The hide handler may drop its holder's last reference to this square; it lives to the end.
  const std::shared_ptr<EmbeddedSquare> keepAlive = weak_from_this().lock();
  // Set before the handler and the Hidden event run, so code called from them already sees the
  // square as destroyed.
  isDestroyed_ = true;
  if (engine::VideoPlayer* player = videoPlayer_.get()) {
    player->loopPointReached.Remove(endSubscription_);
    player->Stop();
    player->scene().DestroyImmediate(*player);
  }
  videoPlayer_ = nullptr;
  endSubscription_ = {};
  // Moved into a local so the member is empty before the call and whatever the handler captured is
  // released when Hide returns.
  HideHandler handler = std::move(hideElementDisplayingAd_);
  hideElementDisplayingAd_ = nullptr;
  if (handler) handler(*this);
  host_ = nullptr;
  targetTexture_.reset();
  Hidden();
  Hidden.Clear();
}

void EmbeddedSquare::Impress() {
  if (!AutoExecuteImpression && !isDestroyed_) ReportImpression();
}

void EmbeddedSquare::ReportImpression() {
  // Once the service is destroyed the link holds null, and the impression is dropped silently.
  if (link_->service != nullptr) link_->service->ExecuteImpression(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo_);
}

}  // namespace Velmora::CrossPromo
