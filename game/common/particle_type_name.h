/*
 * Lists the particle effect types and pairs each with its name in a table, which EnumTable hands
 * to the generic enumeration helpers.
 */
#pragma once
// The effects of the particle catalogue.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

// A value added here also needs a row in the table below, or ToString answers "Unknown" and
// EnumValues skips it.
enum class ParticleTypeName {
  SoldierShot = 0,
  Bleeding = 1,
  Confetti = 2,
  DalgonaSpark = 3,
  ConfettiSmall = 4,
  BleedingSpread = 5,
  BbyongHammerHitEffect = 6,
};

inline constexpr auto kParticleTypeNameTable = std::to_array<EnumEntry<ParticleTypeName>>({
    {ParticleTypeName::SoldierShot, "SoldierShot"},
    {ParticleTypeName::Bleeding, "Bleeding"},
    {ParticleTypeName::Confetti, "Confetti"},
    {ParticleTypeName::DalgonaSpark, "DalgonaSpark"},
    {ParticleTypeName::ConfettiSmall, "ConfettiSmall"},
    {ParticleTypeName::BleedingSpread, "BleedingSpread"},
    {ParticleTypeName::BbyongHammerHitEffect, "BbyongHammerHitEffect"},
});
constexpr const auto& EnumTable(ParticleTypeName) { return kParticleTypeNameTable; }

}  // namespace marudo
