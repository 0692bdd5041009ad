#pragma once
// Puts the cross-promotion service's embedded square into the UI: on an object with a
// RawImage (and, to take clicks, a Button), it asks for a square of its placement once a
// second until one is ready, plays it into a render texture the RawImage shows, and starts
// over when the square hides. The RawImage is disabled while nothing plays. The service is the
// framework's registered one unless SetService chose another (tests).
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/render_texture.h"

namespace Velmora::CrossPromo {

class CrossPromoService;
class EmbeddedSquare;

class EmbeddedSquareDisplay final : public engine::MonoBehaviour {
 public:
  // Empty: the embedded square's default placement.
  std::string placement{};
  // Pixels of the render texture the video is scaled into.
  int textureWidth = 256;
  int textureHeight = 256;
  // Seconds of unscaled time between two asks while no square is ready.
  float retrySeconds = 1.0f;

  void SetService(CrossPromoService* service) { service_ = service; }
  EmbeddedSquare* square() const { return square_.get(); }
  const std::shared_ptr<engine::RenderTexture>& texture() const { return texture_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  CrossPromoService* Service() const;
  void TryShow();
  void OnSquareHidden();
  void OnClick();

  CrossPromoService* service_ = nullptr;
  std::shared_ptr<EmbeddedSquare> square_;
  std::shared_ptr<engine::RenderTexture> texture_;
  float nextAsk_ = 0.0f;
  engine::Subscription click_{};
};

}  // namespace Velmora::CrossPromo
