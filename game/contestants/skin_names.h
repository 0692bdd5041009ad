/*
 * Declares one enum of skin names per slot, each followed by a table pairing its values with their
 * text and an EnumTable overload that returns the table. Generic code can thus get from an enum
 * type to its names without knowing the slot. A new skin needs an enumerator, a table row and a
 * case in the matching ToString.
 */
#pragma once
// The wearable skins of each slot that has a catalogue. Stored by number in designer data;
// `None` entries have no catalogue object, which is how a slot is emptied.
#include <array>
#include <string_view>

#include "game/common/enum_table.h"

namespace marudo {

// Since the numbers are what designer data stores, renumbering or reusing one would silently
// change the skin that existing data selects; new names take unused numbers.
enum class SkinName_Head { None = 0, DevilHorn = 1, HairBand_Player = 2, HairBand_NonPlayer = 3 };

// to_array takes its length from the rows, so a forgotten row still compiles and just leaves that
// skin out of the table.
inline constexpr auto kSkinName_HeadTable = std::to_array<EnumEntry<SkinName_Head>>({
    {SkinName_Head::None, "None"},
    {SkinName_Head::DevilHorn, "DevilHorn"},
    {SkinName_Head::HairBand_Player, "HairBand_Player"},
    {SkinName_Head::HairBand_NonPlayer, "HairBand_NonPlayer"},
});
// The parameter is unnamed because only its type matters: it selects the overload, and any value
// of the enum gives the same table.
constexpr const auto& EnumTable(SkinName_Head) { return kSkinName_HeadTable; }

// Without a None entry, a zero value means the default participant hand, not an empty slot.
enum class SkinName_RightHand { ParticipantHand_Default = 0, DevilHand_Normal = 1, DevilHand_Real = 2 };

inline constexpr auto kSkinName_RightHandTable = std::to_array<EnumEntry<SkinName_RightHand>>({
    {SkinName_RightHand::ParticipantHand_Default, "ParticipantHand_Default"},
    {SkinName_RightHand::DevilHand_Normal, "DevilHand_Normal"},
    {SkinName_RightHand::DevilHand_Real, "DevilHand_Real"},
});
constexpr const auto& EnumTable(SkinName_RightHand) { return kSkinName_RightHandTable; }

// As with the right hand, zero is a real hand.
enum class SkinName_LeftHand { ParticipantHand_Default = 0, DevilHand_Default = 1 };

inline constexpr auto kSkinName_LeftHandTable = std::to_array<EnumEntry<SkinName_LeftHand>>({
    {SkinName_LeftHand::ParticipantHand_Default, "ParticipantHand_Default"},
    {SkinName_LeftHand::DevilHand_Default, "DevilHand_Default"},
});
constexpr const auto& EnumTable(SkinName_LeftHand) { return kSkinName_LeftHandTable; }

enum class SkinName_Tail { None = 0, DevilTail = 1 };

inline constexpr auto kSkinName_TailTable = std::to_array<EnumEntry<SkinName_Tail>>({
    {SkinName_Tail::None, "None"},
    {SkinName_Tail::DevilTail, "DevilTail"},
});
constexpr const auto& EnumTable(SkinName_Tail) { return kSkinName_TailTable; }

enum class SkinName_Weapon { None = 0, BbyongHammer = 1 };

inline constexpr auto kSkinName_WeaponTable = std::to_array<EnumEntry<SkinName_Weapon>>({
    {SkinName_Weapon::None, "None"},
    {SkinName_Weapon::BbyongHammer, "BbyongHammer"},
});
constexpr const auto& EnumTable(SkinName_Weapon) { return kSkinName_WeaponTable; }

// Cloth is worn as the body mesh's material, so these names do not lead to a live object in the
// slot as the other enums' names can.
enum class SkinName_Cloth { None = 0, Participant_Player = 1, Participant_NonPlayer = 2, Devil_Boss = 3, Devil_Normal = 4 };

inline constexpr auto kSkinName_ClothTable = std::to_array<EnumEntry<SkinName_Cloth>>({
    {SkinName_Cloth::None, "None"},
    {SkinName_Cloth::Participant_Player, "Participant_Player"},
    {SkinName_Cloth::Participant_NonPlayer, "Participant_NonPlayer"},
    {SkinName_Cloth::Devil_Boss, "Devil_Boss"},
    {SkinName_Cloth::Devil_Normal, "Devil_Normal"},
});
constexpr const auto& EnumTable(SkinName_Cloth) { return kSkinName_ClothTable; }

}  // namespace marudo
