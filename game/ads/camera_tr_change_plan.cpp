/*
 * Builds and prunes the replacement camera plans of one scene. AddCameraPlan copies position and
 * rotation from the originals, then calls RefreshCameraPlan to drop dead entries.
 */
#include "game/ads/camera_tr_change_plan.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/ads/ua_manager.h"

namespace marudo {

std::string CameraTrChangePlan::TitleStr() const {
  return scenePlan ? std::string(ToString(scenePlan->sceneName)) : std::string();
}

// Appends, so a second call adds a second set. Empty originals are skipped, which leaves the two
// lists different in length.
void CameraTrChangePlan::AddCameraPlan() {
  UAManager* owner = UAManager::Instance();
  if (owner == nullptr) return;
  for (std::size_t i = 0; i < cameraPlansOriginal.size(); ++i) {
    const auto& original = cameraPlansOriginal[i];
    if (!original) continue;
    engine::GameObject& copy =
        owner->scene().CreateObject("CTR CameraPlan : " + TitleStr() + " " + std::to_string(i), &owner->transform());
    copy.transform().SetLocalPosition(original->transform().localPosition());
    copy.transform().SetLocalRotation(original->transform().localRotation());
    cameraPlansToChange.emplace_back(copy.AddComponent<CameraPlan>());
  }
  RefreshCameraPlan();
}

void CameraTrChangePlan::RefreshCameraPlan() {
  // Runs from the back so that erasing an entry does not shift those still to be checked.
  for (std::size_t i = cameraPlansToChange.size(); i-- > 0;) {
    if (!cameraPlansToChange[i]) cameraPlansToChange.erase(cameraPlansToChange.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace marudo
