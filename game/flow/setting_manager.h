#pragma once
// The settings panel: opening and closing it, and the privacy button, which asks the SDK to
// show the consent view and does not wait for the answer. The Sound and Vibration switches
// flip their stored preference; Vibration drives the haptics plug-in's switch and Sound mutes
// or unmutes all the game's audio at once (both applied again at Start, because neither the
// plug-in nor the audio engine keeps them between launches).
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

  // Flips the switch of that type (a type without a plan is ignored) and applies it.
  void ToggleSetting(SettingTypeName type);
  void ApplySettings() const;
  static bool SoundOn();
  static bool VibrationOn();

  void Start() override;

 private:
  engine::Routine ShowConsentRoutine();
};

}  // namespace marudo
