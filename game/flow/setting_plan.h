#pragma once
// One switch of the settings panel. Its state lives in the preference "1_" + type name
// (1 = on, the default).
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "game/flow/setting_type_name.h"

namespace marudo {

struct SettingPlan {
  SettingTypeName settingTypeName = SettingTypeName::Sound;
  bool isToggleBtn = false;
  bool useRecentActivatedStatus = false;
  bool initialOn = false;
  std::shared_ptr<engine::Sprite> toggleOnSpr;
  std::shared_ptr<engine::Sprite> toggleOffSpr;

  std::string PreferenceKey() const;
  bool RecentIsActivated() const;
  void SetRecentIsActivated(bool activated) const;
};

}  // namespace marudo
