#pragma once
// What the light banner of the red-light panel shows.
namespace marudo {

enum class LightTxtProgressStatusName { None = 0, GreenLight = 1, RedLight = 2 };

constexpr int EnumValueCount(LightTxtProgressStatusName) { return 3; }

}  // namespace marudo
