/*
 * Adds a clickable square to a canvas that must already be built, setting its place and order
 * before attaching the image, the button and the ad display.
 */
#include "app/house_ad_square.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "framework/crosspromo/embedded_square_display.h"

namespace app {

void AttachHouseAdSquare(engine::Scene& scene) {
  engine::GameObject* canvas = scene.Find("Canvas");
  if (canvas == nullptr) return;
  engine::GameObject& square = scene.CreateObject<engine::RectTransform>("HouseAdSquare", &canvas->transform());
  auto& rect = dynamic_cast<engine::RectTransform&>(square.transform());
  rect.SetAnchorMin(engine::Vector2(0.0f, 0.5f));
  rect.SetAnchorMax(engine::Vector2(0.0f, 0.5f));
  rect.SetPivot(engine::Vector2(0.0f, 0.5f));
  // Reference-resolution units: a thumb-sized square clear of the HUD's corners.
  rect.SetSizeDelta(engine::Vector2(320.0f, 320.0f));
  rect.SetAnchoredPosition(engine::Vector2(24.0f, 0.0f));
  if (engine::GameObject* fade = scene.Find("Canvas/BlackPanel")) {
    // Taking the panel's own index puts the square just before it: with the panel at 5, the square
    // becomes 5 and the panel 6. Without a panel the square keeps the place it was created in.
    square.transform().SetSiblingIndex(fade->transform().GetSiblingIndex());
  }
  square.AddComponent<engine::RawImage>();
  square.AddComponent<engine::Button>();
  square.AddComponent<Velmora::CrossPromo::EmbeddedSquareDisplay>();
}

}  // namespace app
