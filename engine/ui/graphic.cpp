/*
 * Finds the rect and canvas a graphic belongs to, computes its renderer tint, and builds its
 * geometry through the OnPopulateMesh hook, which draws one full quad by default.
 */
#include "engine/ui/graphic.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const {
  for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
    // A disabled canvas is passed over and the search continues upwards.
    if (auto* found = t->gameObject().GetComponent<Canvas>(); found != nullptr && found->enabled()) return found;
  }
  return nullptr;
}

Color Graphic::tint() const {
  Color result = canvasRendererColor;
  result.a *= CanvasGroup::EffectiveAlpha(transform());
  return result;
}

void Graphic::PopulateMesh(UIMesh& mesh) {
  mesh.Clear();
  // OnPopulateMesh overrides use rectTransform() unchecked, so without one the mesh stays empty.
  if (rectTransform() == nullptr) return;
  OnPopulateMesh(mesh);
}

void Graphic::Awake() {
  if (rectTransform() == nullptr) {
    Debug::LogError("Graphic: '" + name() + "' needs a RectTransform; create its object with CreateObject<RectTransform>",
                    this);
  }
}

void Graphic::OnPopulateMesh(UIMesh& mesh) {
  const Rect r = rectTransform()->rect();
  mesh.AddQuad(r.min(), r.max(), Color32(color), Vector2::zero, Vector2::one);
}

}  // namespace engine
