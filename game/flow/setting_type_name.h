#pragma once
// The switches of the settings panel; the name is part of the preference key ("1_Sound").
#include <string_view>

namespace marudo {

enum class SettingTypeName { Sound = 0, Vibration = 1, GDPR = 2 };

std::string_view ToString(SettingTypeName value);
constexpr int EnumValueCount(SettingTypeName) { return 3; }

}  // namespace marudo
