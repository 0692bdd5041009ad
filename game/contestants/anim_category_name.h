#pragma once
// Which catalogue an animation name belongs to: whole bodies, or the devil's real hand.
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

enum class AnimCategoryName { Human = 0, RealHand = 1 };

inline constexpr auto kAnimCategoryNameTable = std::to_array<EnumEntry<AnimCategoryName>>({
    {AnimCategoryName::Human, "Human"},
    {AnimCategoryName::RealHand, "RealHand"},
});
constexpr const auto& EnumTable(AnimCategoryName) { return kAnimCategoryNameTable; }

}  // namespace marudo
