#pragma once
// The switches of the settings panel; the name is part of the preference key ("1_Sound").
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

enum class SettingTypeName { Sound = 0, Vibration = 1, GDPR = 2 };

inline constexpr auto kSettingTypeNameTable = std::to_array<EnumEntry<SettingTypeName>>({
    {SettingTypeName::Sound, "Sound"},
    {SettingTypeName::Vibration, "Vibration"},
    {SettingTypeName::GDPR, "GDPR"},
});
constexpr const auto& EnumTable(SettingTypeName) { return kSettingTypeNameTable; }

}  // namespace marudo
