#pragma once
// The settings panel: opening and closing it, and the privacy button, which asks the SDK to
// show the consent view and does not wait for the answer.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "game/flow/setting_plan.h"
#include "game/ui/widgets/simple_anim_parent.h"

namespace marudo {

class SettingManager : public engine::MonoBehaviour {
 public:
  static constexpr int LOCALNUMBER_SETTING = 1;

  engine::Ref<engine::GameObject> settingOnBtn;
  bool isSettingPanelOn = false;
  engine::Ref<SimpleAnimParent> settingPanel;
  // Full-screen image behind the panel that catches touches while it is open.
  engine::Ref<engine::Image> backgroundImg;
  std::vector<SettingPlan> settingPlans;

  void OnClickedBtn_SettingOn(bool b);
  void OnClickedBtn_GDPR(bool b);

 private:
  engine::Routine ShowConsentRoutine();
};

}  // namespace marudo
