/*
 * Sizes and draws a texture through its uv window.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void RawImage::SetNativeSize() {
  RectTransform* rect = rectTransform();
  const std::shared_ptr<Texture2D> shown = mainTexture();
  if (rect == nullptr || !shown) return;
  rect->SetAnchorMax(rect->anchorMin());
  // A 512-pixel-wide texture with a uv width of 0.5 gives a width of 256, so the visible part
  // keeps its pixel size.
  rect->SetSizeDelta({shown->width() * uvRect.width, shown->height() * uvRect.height});
}

void RawImage::OnPopulateMesh(UIMesh& mesh) {
  const Rect r = rectTransform()->rect();
  mesh.AddQuad(r.min(), r.max(), Color32(color), uvRect.min(), uvRect.max());
}

}  // namespace engine
