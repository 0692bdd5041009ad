#pragma once
// Base of everything a canvas draws: a colour, whether UI ray casts stop on it, and the
// geometry it gives the renderer. A graphic must sit on a RectTransform under a Canvas; the
// renderer draws it with its canvas, multiplying vertex colours by tint() (selectable
// transitions and canvas group alpha). Hit testing and clipping of all graphics at once
// belong to UIDrawList.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::white;
  // Off: ray casts pass through as if the graphic were not there (it is still drawn).
  bool raycastTarget = true;
  // Null draws with the UI's default material.
  std::shared_ptr<Material> material;
  // Multiplier the original engine keeps on the canvas renderer; selectables write it for
  // their colour transitions. Kept apart from color so game code's colour writes and the
  // transitions never overwrite each other.
  Color canvasRendererColor = Color::white;

  RectTransform* rectTransform() const;
  // The nearest enabled canvas above (or on) this object; null when there is none.
  Canvas* canvas() const;
  // Null means the renderer's white texture.
  virtual std::shared_ptr<Texture2D> mainTexture() const { return nullptr; }

  // Colour the renderer multiplies into every vertex: the transition tint, with the alpha of
  // the enclosing canvas groups.
  Color tint() const;

  // Fills mesh (cleared first) with this graphic's geometry for the renderer.
  void PopulateMesh(UIMesh& mesh);

 protected:
  void Awake() override;
  // A quad over the whole rect in color; subclasses draw their own shapes.
  virtual void OnPopulateMesh(UIMesh& mesh);
};

}  // namespace engine
