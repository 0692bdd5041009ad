/*
 * Shows and hides the settings panel, flips stored switches and passes their state to haptics and
 * audio. The preferences hold the state: ToggleSetting writes there and ApplySettings reads it
 * back, so the write must come first.
 */
#include "game/flow/setting_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/task.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "sdk/luma_sdk.h"

namespace marudo {

void SettingManager::OnClickedBtn_SettingOn(bool b) {
  if (backgroundImg) backgroundImg->raycastTarget = b;
  if (settingOnBtn) settingOnBtn->SetActive(!b);
  if (settingPanel) settingPanel->SetAnimRecursively(b);
  isSettingPanelOn = b;
}

namespace {
// A temporary plan is enough, because the preference key depends on the type alone; this also
// works for a type that settingPlans does not list.
bool IsOn(SettingTypeName type) {
  SettingPlan plan;
  plan.settingTypeName = type;
  return plan.RecentIsActivated();
}
}  // namespace

void SettingManager::Start() { ApplySettings(); }

void SettingManager::ToggleSetting(SettingTypeName type) {
  for (const SettingPlan& plan : settingPlans) {
    if (plan.settingTypeName != type) continue;
    plan.SetRecentIsActivated(!plan.RecentIsActivated());
    ApplySettings();
    // Stops at the first match, since a second plan of the same type shares the key and would flip
    // the switch back.
    return;
  }
}

void SettingManager::ApplySettings() const {
  plugins::MMVibrationManager::SetHapticsActive(VibrationOn());
  engine::AudioListener::SetMuted(!SoundOn());
}

bool SettingManager::SoundOn() { return IsOn(SettingTypeName::Sound); }
bool SettingManager::VibrationOn() { return IsOn(SettingTypeName::Vibration); }

void SettingManager::OnClickedBtn_GDPR(bool) { StartCoroutine(ShowConsentRoutine()); }

// The consent view answers the consent service, not the game: the panel hands the request
// over and goes on without waiting for the player's answer.
engine::Routine SettingManager::ShowConsentRoutine() {
  engine::Task<void> consent = Tarnwell::HyperCasual::LumaSDK::ShowConsent();
  co_await engine::NextFrame{};
}

}  // namespace marudo
