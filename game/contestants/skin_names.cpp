/*
 * Turns the skin names of each slot into text, with one overload per enum so that the argument's
 * type picks the switch. The strings match the rows of the tables in the header, and a renamed or
 * added skin has to be changed in both places.
 */
#include "game/contestants/skin_names.h"

namespace marudo {

std::string_view ToString(SkinName_Head name) {
  switch (name) {
    case SkinName_Head::None: return "None";
    case SkinName_Head::DevilHorn: return "DevilHorn";
    case SkinName_Head::HairBand_Player: return "HairBand_Player";
    case SkinName_Head::HairBand_NonPlayer: return "HairBand_NonPlayer";
  }
  // Reached only by a number that is no enumerator, such as 7 cast from stored data. With no
  // default label, compilers that warn about unhandled enumerators can point out a forgotten case.
  return "Unknown";
}

// There is no None here: 0 is already a real hand.
std::string_view ToString(SkinName_RightHand name) {
  switch (name) {
    case SkinName_RightHand::ParticipantHand_Default: return "ParticipantHand_Default";
    case SkinName_RightHand::DevilHand_Normal: return "DevilHand_Normal";
    case SkinName_RightHand::DevilHand_Real: return "DevilHand_Real";
  }
  return "Unknown";
}

std::string_view ToString(SkinName_LeftHand name) {
  switch (name) {
    case SkinName_LeftHand::ParticipantHand_Default: return "ParticipantHand_Default";
    case SkinName_LeftHand::DevilHand_Default: return "DevilHand_Default";
  }
  return "Unknown";
}

std::string_view ToString(SkinName_Tail name) {
  switch (name) {
    case SkinName_Tail::None: return "None";
    case SkinName_Tail::DevilTail: return "DevilTail";
  }
  return "Unknown";
}

std::string_view ToString(SkinName_Weapon name) {
  switch (name) {
    case SkinName_Weapon::None: return "None";
    case SkinName_Weapon::BbyongHammer: return "BbyongHammer";
  }
  return "Unknown";
}

std::string_view ToString(SkinName_Cloth name) {
  switch (name) {
    case SkinName_Cloth::None: return "None";
    case SkinName_Cloth::Participant_Player: return "Participant_Player";
    case SkinName_Cloth::Participant_NonPlayer: return "Participant_NonPlayer";
    case SkinName_Cloth::Devil_Boss: return "Devil_Boss";
    case SkinName_Cloth::Devil_Normal: return "Devil_Normal";
  }
  return "Unknown";
}

}  // namespace marudo
