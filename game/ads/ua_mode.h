#pragma once
// The build mode: the real game, or the mode used when filming user-acquisition creatives.
namespace marudo {

enum class UAMode { RealBuildMode = 0, CTRMode = 1 };

}  // namespace marudo
