/*
 * Stores a switch's state as 1 or 0 in the player preferences.
 */
#include "game/flow/setting_plan.h"

#include "engine/platform/player_prefs.h"
#include "game/common/data_manager.h"
#include "game/flow/setting_manager.h"

namespace marudo {

// Gives "1_Vibration", for example; changing either part leaves saved choices unread.
std::string SettingPlan::PreferenceKey() const {
  return std::to_string(SettingManager::LOCALNUMBER_SETTING) + "_" + std::string(ToString(settingTypeName));
}

// Only 1 means on; other stored numbers read as off.
bool SettingPlan::RecentIsActivated() const { return DataManager::ReadInt(PreferenceKey(), 1) == 1; }

void SettingPlan::SetRecentIsActivated(bool activated) const {
  engine::PlayerPrefs::SetInt(PreferenceKey(), activated ? 1 : 0);
}

}  // namespace marudo
