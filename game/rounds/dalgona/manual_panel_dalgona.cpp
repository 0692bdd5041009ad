/*
 * Rebuilds the grid of shape buttons from the round's plans. Each shape with a plan gets a button,
 * which is kept in dalgonaSelectBtns, the list the bot picks its tap from.
 */
#include "game/rounds/dalgona/manual_panel_dalgona.h"

#include "engine/core/scene.h"
#include "engine/core/vector2.h"
#include "engine/ui/rect_transform.h"
#include "game/common/static_method.h"
#include "game/rounds/dalgona/dalgona_round.h"

namespace marudo {

void ManualPanel_Dalgona::MakeDalgonaBtns(const DalgonaRound& round) {
  StaticMethod::DestroyAllChildren(dalgonaBtnsParent.get());
  // Emptied before the set-up check, so a failed call leaves no reference to a destroyed button.
  dalgonaSelectBtns.clear();
  if (!dalgonaBtnsParent || !dalgonaSelectBtnTemplate) {
    engine::Debug::LogError("ManualPanel_Dalgona: the panel needs its dalgonaSelectBtnTemplate and dalgonaBtnsParent", this);
    return;
  }
  for (int i = 0; i < EnumValueCount<DalgonaShapeName>(); ++i) {
    const DalgonaPlan* plan = round.GetDalgonaPlan(static_cast<DalgonaShapeName>(i));
    if (plan == nullptr) continue;
    engine::GameObject& object = dalgonaSelectBtnTemplate.Instantiate(scene(), dalgonaBtnsParent.get());
    // The cell follows the shape's number, not the count of buttons made, so a skipped shape
    // leaves a gap. House is 2: even gives x = -200, and not below 2 gives y = -282, the bottom
    // left.
    const engine::Vector2 cell(i % 2 == 0 ? -kButtonX : kButtonX, i < 2 ? kButtonY : -kButtonY);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform())) {
      rect->SetAnchoredPosition(cell);
    } else {
      object.transform().SetLocalPosition({cell.x, cell.y, 0.0f});
    }
    object.transform().SetLocalScale(engine::Vector3::one * kButtonScale);
    auto* button = object.GetComponent<DalgonaSelectBtn>();
    if (button == nullptr) {
      engine::Debug::LogError("ManualPanel_Dalgona: the button template has no DalgonaSelectBtn on its root", this);
      engine::Destroy(&object);
      continue;
    }
    button->InitializeDalgonaSelectBtn(*plan);
    dalgonaSelectBtns.emplace_back(button);
  }
}

}  // namespace marudo
