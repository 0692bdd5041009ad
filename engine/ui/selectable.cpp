/*
 * Keeps two flags, pointer inside and pointer down, and derives from them and from interactability
 * a state whose colour tints the target graphic. The pointer handlers set a flag and reapply the
 * tint at once. Enabling and each Update reapply it too, which is how a change to interactable or
 * to a canvas group shows without an event.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(transform()); }

// The order sets the priority: disabled hides a press, and a press hides a hover. The flags keep
// following the pointer while disabled, so the right state shows once interaction is allowed
// again.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = true;
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyTransition();
}

// Drops the flags so that a stale hover or press does not show on the next enable, and puts white
// back in place of the last state's tint.
void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  if (Graphic* graphic = targetGraphic.get(); graphic != nullptr && transition == Transition::ColorTint) {
    graphic->canvasRendererColor = Color::white;
  }
}

void Selectable::ApplyTransition() {
  if (transition != Transition::ColorTint) return;
  Graphic* graphic = targetGraphic.get();
  if (graphic == nullptr) return;
  Color tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Selected: tint = colors.selectedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  graphic->canvasRendererColor = tint * colors.colorMultiplier;
}

}  // namespace engine
