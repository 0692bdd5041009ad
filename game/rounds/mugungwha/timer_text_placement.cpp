#include "game/rounds/mugungwha/timer_text_placement.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/text/font.h"
#include "engine/render/text/text_mesh.h"

namespace marudo {

void TimerTextPlacement::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr || camera->orthographic) return;
  engine::Vector3 viewport = camera->WorldToViewportPoint(anchor);
  // Behind or at the camera there is nothing to keep clear.
  if (viewport.z <= camera->nearClipPlane) return;
  viewport.y = engine::Mathf::Min(viewport.y, highestViewportY);
  engine::Vector3 place = camera->ViewportToWorldPoint(viewport);
  const engine::Vector3 eye = camera->transform().position();
  if (place.y < lowestHeight && eye.y > lowestHeight) {
    // Along the line of sight the point rises towards the camera; stop where it clears heads.
    const float along = (eye.y - lowestHeight) / (eye.y - place.y);
    place = eye + (place - eye) * along;
    viewport.z *= along;
  }
  transform().SetPosition(place);

  const engine::TextMesh* text = GetComponent<engine::TextMesh>();
  if (text == nullptr) return;
  // One font pixel is characterSize / 10 world units (the text mesh's contract).
  const int pixels = text->fontSize > 0 ? text->fontSize : engine::Font::kImportSize;
  const float lineHeight = static_cast<float>(pixels) * text->characterSize / 10.0f;
  if (!(lineHeight > 0.0f)) return;
  const float viewHeight = 2.0f * viewport.z * std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  transform().SetLocalScale(engine::Vector3::one * (lineScreenHeight * viewHeight / lineHeight));
}

}  // namespace marudo
