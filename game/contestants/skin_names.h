#pragma once
// The wearable skins of each slot that has a catalogue. Stored by number in designer data;
// `None` entries have no catalogue object, which is how a slot is emptied.
#include <string_view>

namespace marudo {

enum class SkinName_Head { None = 0, DevilHorn = 1, HairBand_Player = 2, HairBand_NonPlayer = 3 };

enum class SkinName_RightHand { ParticipantHand_Default = 0, DevilHand_Normal = 1, DevilHand_Real = 2 };

enum class SkinName_LeftHand { ParticipantHand_Default = 0, DevilHand_Default = 1 };

enum class SkinName_Tail { None = 0, DevilTail = 1 };

enum class SkinName_Weapon { None = 0, BbyongHammer = 1 };

enum class SkinName_Cloth { None = 0, Participant_Player = 1, Participant_NonPlayer = 2, Devil_Boss = 3, Devil_Normal = 4 };

std::string_view ToString(SkinName_Head name);
std::string_view ToString(SkinName_RightHand name);
std::string_view ToString(SkinName_LeftHand name);
std::string_view ToString(SkinName_Tail name);
std::string_view ToString(SkinName_Weapon name);
std::string_view ToString(SkinName_Cloth name);

}  // namespace marudo
