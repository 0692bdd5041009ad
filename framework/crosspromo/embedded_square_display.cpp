/*
 * Keeps an embedded square running on a UI object. Update asks for an ad at intervals while
 * square_ is empty; TryShow stores the square and starts it, and the hide callback empties square_
 * so that asking resumes.
 */
#include "framework/crosspromo/embedded_square_display.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "framework/core/core.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/embedded_square.h"

namespace Velmora::CrossPromo {

void EmbeddedSquareDisplay::Awake() {
  if (auto* image = gameObject().GetComponent<engine::RawImage>()) image->SetEnabled(false);
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    // The Ref lets the callback find out that the display is gone instead of using a dangling
    // pointer.
    engine::Ref<EmbeddedSquareDisplay> self(*this);
    click_ = button->onClick.Add([self] {
      if (auto* display = self.get()) display->OnClick();
    });
  }
}

CrossPromoService* EmbeddedSquareDisplay::Service() const {
  return service_ != nullptr ? service_ : Core::GetService<CrossPromoService>();
}

void EmbeddedSquareDisplay::Update() {
  if (square_ || engine::Time::unscaledTime() < nextAsk_) return;
  // Set before the attempt so failures wait too: with retrySeconds at 1, an ask at 10.0 allows the
  // next at 11.0.
  nextAsk_ = engine::Time::unscaledTime() + retrySeconds;
  TryShow();
}

void EmbeddedSquareDisplay::TryShow() {
  CrossPromoService* service = Service();
  auto* image = gameObject().GetComponent<engine::RawImage>();
  if (service == nullptr || image == nullptr) return;
  std::shared_ptr<EmbeddedSquare> square =
      placement.empty() ? service->GetAd<EmbeddedSquare>() : service->GetAd<EmbeddedSquare>(placement);
  if (!square) return;
  // Created once and reused for later squares, so changing textureWidth or textureHeight
  // afterwards has no effect.
  if (!texture_) texture_ = std::make_shared<engine::RenderTexture>(textureWidth, textureHeight, 0, "EmbeddedSquare");
  texture_->Create();
  image->renderTexture = texture_;
  image->SetEnabled(true);
  // Stored before Show: if the square hides during that call, OnSquareHidden must find it here to
  // clear it, or Update would never ask again.
  square_ = square;
  engine::Ref<EmbeddedSquareDisplay> self(*this);
  square_->Show(texture_, &gameObject(), [self](EmbeddedSquare&) {
    if (auto* display = self.get()) display->OnSquareHidden();
  });
}

void EmbeddedSquareDisplay::OnSquareHidden() {
  square_.reset();
  if (auto* image = gameObject().GetComponent<engine::RawImage>()) image->SetEnabled(false);
  nextAsk_ = engine::Time::unscaledTime() + retrySeconds;
}

void EmbeddedSquareDisplay::OnClick() {
  if (square_) square_->Click();
}

void EmbeddedSquareDisplay::OnDestroy() {
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClick.Remove(click_);
  std::shared_ptr<EmbeddedSquare> square = std::move(square_);
  // Hide throws on a square that is already hidden, hence the check. The local keeps the square
  // alive while its callback resets square_.
  if (square && !square->isDestroyed()) square->Hide();
}

}  // namespace Velmora::CrossPromo
