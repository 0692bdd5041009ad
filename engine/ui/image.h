#pragma once
// A sprite on the canvas: stretched over the rect (Simple), nine-sliced by the sprite's border
// (Sliced; Tiled draws as Sliced), or partly drawn by fillAmount (Filled), the gauges and
// countdown rings of the game. Without a sprite it draws a plain quad of its colour.
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // fillOrigin values per method, as the original engine numbers them.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0…1.
  void SetFillAmount(float amount);

  // Sprite pixels per canvas unit (sprite pixelsPerUnit over the canvas's reference).
  float pixelsPerUnit() const;
  // Sizes the rect to the sprite's pixel size and collapses the anchors to anchorMin, as the
  // original engine does. Nothing happens without a sprite.
  void SetNativeSize();

  std::shared_ptr<Texture2D> mainTexture() const override { return sprite ? sprite->texture : nullptr; }

 protected:
  void OnPopulateMesh(UIMesh& mesh) override;

 private:
  Rect DrawingRect() const;
  void AddSliced(UIMesh& mesh, Rect rect, Color32 color, Vector2 uvMin, Vector2 uvMax) const;
  void AddFilled(UIMesh& mesh, Rect rect, Color32 color, Vector2 uvMin, Vector2 uvMax) const;

  float fillAmount_ = 1.0f;
};

}  // namespace engine
