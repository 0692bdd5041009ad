#pragma once
// The pulse kinds of the haptics plug-in, named as the mobile haptics plug-in the game was
// written against names them (MMVibrationManager.Haptic(HapticTypes.LightImpact)). On a phone
// they map to the system's selection, notification and impact feedback generators.
namespace plugins {

enum class HapticTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

}  // namespace plugins
