/*
 * Turns a slot into its enumerator name by a switch; a number outside the eight slots, possible
 * through a cast, falls past it to "Unknown".
 */
#include "game/contestants/skin_type_name.h"

namespace marudo {

std::string_view ToString(SkinTypeName slot) {
  switch (slot) {
    case SkinTypeName::Head: return "Head";
    case SkinTypeName::Tail: return "Tail";
    case SkinTypeName::Weapon: return "Weapon";
    case SkinTypeName::Cloth: return "Cloth";
    case SkinTypeName::RightHand: return "RightHand";
    case SkinTypeName::RightFoot: return "RightFoot";
    case SkinTypeName::LeftHand: return "LeftHand";
    case SkinTypeName::LeftFoot: return "LeftFoot";
  }
  return "Unknown";
}

}  // namespace marudo
