#pragma once
// Which catalogue an animation name belongs to: whole bodies, or the devil's real hand.
#include <string_view>

namespace marudo {

enum class AnimCategoryName { Human = 0, RealHand = 1 };

std::string_view ToString(AnimCategoryName category);

}  // namespace marudo
