#pragma once
// The on-screen hints the rounds switch on and off.
namespace marudo {

enum class TutorialTypeName {
  LeftHand = 0,
  RightHand = 1,
  TapFastToPull = 2,
  PressToRun_ReleaseToStop = 3,
  PressToFind_KillAndRun = 4,
  HoldToWalk = 5,
};

constexpr int EnumValueCount(TutorialTypeName) { return 6; }

}  // namespace marudo
