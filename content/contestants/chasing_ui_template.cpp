/*
 * Builds the prefab for the chase marker and paints its arrow in code, so no image file is needed.
 * The root carries the ChasingUi and a child carries the picture, with the child's image handed to
 * the marker as its icon. Prefab and sprite are each made once and then shared.
 */
#include "content/contestants/chasing_ui_template.h"

#include <cmath>
#include <memory>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/chasing_ui.h"

namespace content {

namespace {

// A red arrow head pointing up with a white rim, drawn once into a small picture.
std::shared_ptr<engine::Sprite> ArrowSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "ChaseArrow");
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Inside the triangle (8,8)-(56,8)-(32,60), with a notch cut from the base.
        float u = static_cast<float>(x) + 0.5f;
        // Sampling at pixel centres keeps the shape symmetric about x = 32.
        float v = static_cast<float>(y) + 0.5f;
        // The half width shrinks evenly from 24 at v = 8 to 0 at v = 60; at v = 34 it is 26 * 24 /
        // 52 = 12, so the row spans x 20 to 44.
        float halfWidth = (60.0f - v) * 24.0f / 52.0f;
        // The notch is 14.4 to each side at v = 8 and closes at v = 24.
        float notch = v < 24.0f ? (24.0f - v) * 0.9f : 0.0f;
        float dx = std::abs(u - 32.0f);
        bool inside = v >= 8.0f && v <= 60.0f && dx <= halfWidth && dx >= notch;
        bool core = inside && v >= 12.0f && v <= 55.0f && dx <= halfWidth - 4.0f && dx >= notch + 3.0f;
        engine::Color color = core ? engine::Color(0.95f, 0.15f, 0.15f, 1.0f)
                              : inside ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f)
                                       : engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
        texture->SetPixel(x, y, color);
      }
    }
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, kSize, kSize));
  }();
  return sprite;
}

}  // namespace

const engine::Prefab& ChasingUiTemplate() {
  static const engine::Prefab prefab = engine::Prefab::WithRoot<engine::RectTransform>("ChasingUi", [](engine::GameObject& root) {
    auto& rect = static_cast<engine::RectTransform&>(root.transform());
    rect.SetSizeDelta({90.0f, 90.0f});
    auto& marker = root.AddComponent<marudo::ChasingUi>();
    engine::GameObject& iconObject = root.scene().CreateObject<engine::RectTransform>("Icon", &root.transform());
    auto& iconRect = static_cast<engine::RectTransform&>(iconObject.transform());
    iconRect.SetSizeDelta({90.0f, 90.0f});
    auto& icon = iconObject.AddComponent<engine::Image>();
    icon.sprite = ArrowSprite();
    // Lets touches pass through the arrow to the controls beneath it.
    icon.raycastTarget = false;
    marker.icon = icon;
    // The icon starts hidden, so a new marker shows no arrow until the icon object is activated.
    iconObject.SetActive(false);
  });
  return prefab;
}

}  // namespace content
