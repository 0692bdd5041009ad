/*
 * Gives a category's name as text; a value outside the enumeration yields "Unknown".
 */
#include "game/contestants/anim_category_name.h"

namespace marudo {

std::string_view ToString(AnimCategoryName category) {
  switch (category) {
    case AnimCategoryName::Human: return "Human";
    case AnimCategoryName::RealHand: return "RealHand";
  }
  return "Unknown";
}

}  // namespace marudo
