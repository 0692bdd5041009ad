#pragma once
// Floating texts and pictures at a screen position, under the main canvas, each removing
// itself after 5 s.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/vector2.h"
#include "engine/render/sprite.h"
#include "game/common/scene_singleton.h"
#include "game/ui/pop_up.h"
#include "game/ui/pop_up_img_plan.h"

namespace marudo {

class SimplePopUpManager : public engine::MonoBehaviour, public SceneSingleton<SimplePopUpManager> {
 public:
  static constexpr float kPopUpLifetimeSeconds = 5.0f;

  // Root carries a PopUp.
  engine::Prefab popUpTemplate;
  std::vector<PopUpImgPlan> popUpImgPlans;

  // Screen positions are in screen pixels (the main canvas's world space). Each returns the
  // new pop-up, or null when it could not be made (logged).
  marudo::PopUp* PopUp(const std::string& text, engine::Vector2 position);
  marudo::PopUp* PopUp(PopUpImgTypeName type, engine::Vector2 position);
  // No picture makes the image fully transparent.
  marudo::PopUp* SetPopUp(std::shared_ptr<engine::Sprite> sprite, const std::string& text, engine::Vector2 position);
  // The picture of the first plan of that type, or null.
  std::shared_ptr<engine::Sprite> GetSprite(PopUpImgTypeName type) const;
};

}  // namespace marudo
