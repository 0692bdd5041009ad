#pragma once
// A whole texture on the canvas, with a uv window: pictures loaded at run time and the video
// player's render texture (house ads). A render texture, when set, is shown instead of texture.
#include <memory>

#include "engine/core/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> renderTexture;
  // The part of the texture shown, in uv units.
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  std::shared_ptr<Texture2D> mainTexture() const override {
    if (renderTexture) return renderTexture->colorBuffer();
    return texture;
  }
  // Sizes the rect to the texture's pixel size times the uv window, anchors collapsed.
  void SetNativeSize();

 protected:
  void OnPopulateMesh(UIMesh& mesh) override;
};

}  // namespace engine
