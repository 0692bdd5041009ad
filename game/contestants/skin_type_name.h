#pragma once
// The attachment slots of a body. Stored by number in designer data.
#include <string_view>

namespace marudo {

enum class SkinTypeName {
  Head = 0,
  Tail = 1,
  Weapon = 2,
  Cloth = 3,
  RightHand = 4,
  RightFoot = 5,
  LeftHand = 6,
  LeftFoot = 7,
};

constexpr int EnumValueCount(SkinTypeName) { return 8; }

std::string_view ToString(SkinTypeName slot);

}  // namespace marudo
