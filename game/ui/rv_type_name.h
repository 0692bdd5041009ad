#pragma once
// The offer a rewarded video pays for. Stored in designer data and sent in analytics by its
// enumerator name, so both the numbers and the names are fixed.
#include <string_view>

namespace marudo {

enum class RVTypeName {
  None = 0,
  BoosterRv_MugungwhaSpeed = 1,
  BoosterRv_HotNeedle = 2,
  BoosterRv_SeeTheMarbles = 3,
  BoosterRv_GlassBridgeHint = 4,
  BoosterRv_TugPullingPower = 5,
  BoosterRv_SquidBattlePower = 6,
  SkipRv_Level = 7,
  BoosterRv_KillAndRunHint = 8,
  BoosterRv_SecretWalking = 9,
};

// The enumerator name ("SkipRv_Level"), as analytics sends it; "Unknown" outside the table.
std::string_view ToString(RVTypeName value);
constexpr int EnumValueCount(RVTypeName) { return 10; }

}  // namespace marudo
