#pragma once
// The red-light round's steps; each number is also the in-game camera plan it selects.
namespace marudo {

enum class StepName_MugungWha {
  Play_3p = 0,  // the player stands still: the camera stands back
  Play_1p = 1,  // the player is running: the camera follows close
};

constexpr int EnumValueCount(StepName_MugungWha) { return 2; }

}  // namespace marudo
