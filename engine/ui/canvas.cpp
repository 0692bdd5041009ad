/*
 * Fits root screen-space canvases to the screen and answers which canvas governs another. Root,
 * scale and order are found by walking up the transform parents on each call, so nothing has to be
 * updated when a canvas is moved to another parent. OnEnable and OnDisable keep a registry shared
 * by all scenes, from which EnabledCanvases picks those of one scene.
 */
#include "engine/ui/canvas.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

const Canvas* ParentCanvas(const Canvas& canvas) {
  // Starts at the parent, so a canvas never finds itself. A disabled canvas counts as well, since
  // only its presence is tested.
  for (const Transform* t = canvas.transform().parent(); t != nullptr; t = t->parent()) {
    if (const auto* found = t->gameObject().GetComponent<Canvas>()) return found;
  }
  return nullptr;
}

}  // namespace

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root->scaleFactor_;
}

void Canvas::SetScaleFactor(float value) {
  scaleFactor_ = value > 0.0f ? value : 1.0f;
  Refresh();
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  while (const Canvas* parent = ParentCanvas(*root)) root = parent;
  return root;
}

Canvas* Canvas::rootCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas()); }

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

int Canvas::renderOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  // Not a root, so a parent exists; the recursion stops at the first canvas that is a root or
  // overrides sorting.
  return ParentCanvas(*this)->renderOrder();
}

void Canvas::Refresh() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rect = rectTransform();
  if (rect == nullptr) {
    if (!warnedNotRect_) {
      Debug::LogError("Canvas: '" + name() + "' has a plain Transform; create it with CreateObject<RectTransform>", this);
      warnedNotRect_ = true;
    }
    return;
  }
  auto* scaler = GetComponent<CanvasScaler>();
  // The scaler wins over a value given to SetScaleFactor; without an enabled one, scaleFactor_
  // stays as it was.
  if (scaler != nullptr && scaler->enabled()) {
    scaleFactor_ = scaler->ComputeScaleFactor();
    referencePixelsPerUnit = scaler->referencePixelsPerUnit;
  }
  const float scale = scaleFactor_;
  const auto width = static_cast<float>(Screen::width());
  const auto height = static_cast<float>(Screen::height());

  // A 1920 × 1080 screen at scale 2 gives a size of 960 × 540, centred at (960, 540) and scaled by
  // 2, which covers exactly the screen's pixels. Each property is written only when it differs, so
  // refreshing every frame on an unchanged screen calls no setters.
  const Vector2 size{width / scale, height / scale};
  if (rect->anchorMin() != Vector2::zero) rect->SetAnchorMin(Vector2::zero);
  if (rect->anchorMax() != Vector2::zero) rect->SetAnchorMax(Vector2::zero);
  if (rect->pivot() != Vector2(0.5f, 0.5f)) rect->SetPivot({0.5f, 0.5f});
  const Vector2 oldSize = rect->sizeDelta();
  if (oldSize.x != size.x || oldSize.y != size.y) rect->SetSizeDelta(size);
  const Vector3 position{width / 2.0f, height / 2.0f, 0.0f};
  const Vector3 oldPosition = rect->localPosition();
  if (oldPosition.x != position.x || oldPosition.y != position.y || oldPosition.z != 0.0f) rect->SetLocalPosition(position);
  const Vector3 oldScale = rect->localScale();
  if (oldScale.x != scale || oldScale.y != scale || oldScale.z != scale) rect->SetLocalScale({scale, scale, scale});
  if (rect->localRotation() != Quaternion::identity) rect->SetLocalRotation(Quaternion::identity);
}

void Canvas::ForceUpdateCanvases(Scene& scene) {
  for (Canvas* canvas : EnabledCanvases(scene)) {
    if (canvas->isRootCanvas()) canvas->Refresh();
  }
}

std::vector<Canvas*> Canvas::EnabledCanvases(const Scene& scene) {
  std::vector<Ref<Canvas>>& registry = Registry();
  // Refs whose canvas is gone are dropped first, as the loop below dereferences each one.
  std::erase_if(registry, [](const Ref<Canvas>& canvas) { return !canvas; });
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : registry) {
    Canvas* canvas = ref.get();
    if (&canvas->scene() == &scene && canvas->isActiveAndEnabled()) out.push_back(canvas);
  }
  return out;
}

void Canvas::ForceUpdateCanvases() {
  if (Scene* scene = Scene::Active()) ForceUpdateCanvases(*scene);
}

void Canvas::OnEnable() {
  Registry().emplace_back(this);
  Refresh();
}

void Canvas::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Canvas>& canvas) { return !canvas || canvas.get() == this; });
}

}  // namespace engine
