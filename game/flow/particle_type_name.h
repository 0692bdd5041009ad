#pragma once
// The effects of the particle catalogue.
namespace marudo {

enum class ParticleTypeName {
  SoldierShot = 0,
  Bleeding = 1,
  Confetti = 2,
  DalgonaSpark = 3,
  ConfettiSmall = 4,
  BleedingSpread = 5,
  BbyongHammerHitEffect = 6,
};

constexpr int EnumValueCount(ParticleTypeName) { return 7; }

}  // namespace marudo
