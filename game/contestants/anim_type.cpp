/*
 * Builds the clip folder path from the category and whichever of the two name fields that category
 * uses.
 */
#include "game/contestants/anim_type.h"

namespace marudo {

std::string AnimType::folderName() const {
  std::string_view animation = isHuman() ? ToString(humanAnimTypeName) : ToString(realHandAnimTypeName);
  std::string path = "Assets/06.Animations/";
  path += ToString(parentCategory);
  path += '/';
  path += animation;
  return path;
}

}  // namespace marudo
