/*
 * Both PopUp overloads end in SetPopUp, which clones the template under the main canvas, schedules
 * its removal, fills in text and picture and places it. A text pop-up passes no sprite and a
 * picture pop-up an empty text, so one template serves both kinds. Missing setup is logged and
 * gives null.
 */
#include "game/ui/simple_pop_up_manager.h"

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "game/ui/ui_manager.h"

namespace marudo {

marudo::PopUp* SimplePopUpManager::PopUp(const std::string& text, engine::Vector2 position) {
  return SetPopUp(nullptr, text, position);
}

// A type with no plan yields a null sprite, so the pop-up is still made, but with its image
// transparent.
marudo::PopUp* SimplePopUpManager::PopUp(PopUpImgTypeName type, engine::Vector2 position) {
  return SetPopUp(GetSprite(type), "", position);
}

std::shared_ptr<engine::Sprite> SimplePopUpManager::GetSprite(PopUpImgTypeName type) const {
  for (const PopUpImgPlan& plan : popUpImgPlans) {
    if (plan.popUpImgTypeName == type) return plan.spr;
  }
  return nullptr;
}

marudo::PopUp* SimplePopUpManager::SetPopUp(std::shared_ptr<engine::Sprite> sprite, const std::string& text,
                                             engine::Vector2 position) {
  UIManager* ui = UIManager::Instance();
  engine::Canvas* canvas = ui != nullptr ? ui->mainCanvas.get() : nullptr;
  if (canvas == nullptr) {
    engine::Debug::LogError("SimplePopUpManager: no main canvas to put the pop-up under; set UIManager.mainCanvas", this);
    return nullptr;
  }
  if (!popUpTemplate) {
    engine::Debug::LogError("SimplePopUpManager: popUpTemplate is empty; give it a template whose root carries a PopUp", this);
    return nullptr;
  }
  engine::GameObject& instance = popUpTemplate.Instantiate(scene(), &canvas->transform());
  // Scheduled before the PopUp check, so an instance whose root lacks the component is still
  // removed after its lifetime.
  scene().Destroy(instance, kPopUpLifetimeSeconds);
  auto* popUp = instance.GetComponent<marudo::PopUp>();
  if (popUp == nullptr) {
    engine::Debug::LogError("SimplePopUpManager: the pop-up template's root has no PopUp; add one to the template", this);
    return nullptr;
  }
  if (engine::Text* label = popUp->txt.get()) label->text = text;
  if (engine::Image* image = popUp->Img.get()) {
    image->sprite = sprite;
    if (!sprite) image->color.a = 0.0f;
  }
  instance.transform().SetPosition({position.x, position.y, 0.0f});
  return popUp;
}

}  // namespace marudo
