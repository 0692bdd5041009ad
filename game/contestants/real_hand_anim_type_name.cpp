/*
 * Gives the text name of each real-hand animation, or "Unknown" for a number outside the enum.
 */
#include "game/contestants/real_hand_anim_type_name.h"

namespace marudo {

std::string_view ToString(RealHandAnimTypeName name) {
  switch (name) {
    case RealHandAnimTypeName::Close: return "Close";
    case RealHandAnimTypeName::Open: return "Open";
  }
  return "Unknown";
}

}  // namespace marudo
