#pragma once
// The animations of the devil's real hand (the marble hand of the odd-or-even round).
#include <string_view>

namespace marudo {

enum class RealHandAnimTypeName { Close = 0, Open = 1 };

constexpr int EnumValueCount(RealHandAnimTypeName) { return 2; }

std::string_view ToString(RealHandAnimTypeName name);

}  // namespace marudo
