#pragma once
// The sky a stage is played under.
namespace marudo {

enum class SkyBoxTypeName { WinterNight = 0, Ocean = 1 };

constexpr int EnumValueCount(SkyBoxTypeName) { return 2; }

}  // namespace marudo
