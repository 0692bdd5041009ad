#pragma once
// The secret walking round's steps; each number is also the in-game camera plan it selects.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_SecretWalking {
  Walking = 0,      // creeping past the devils: the camera follows from behind
  BeforeClear = 1,  // over the end line: the camera waits there
  BeforeFail = 2,   // noticed: the camera watches the player's head
};

inline constexpr auto kStepName_SecretWalkingTable = std::to_array<EnumEntry<StepName_SecretWalking>>({
    {StepName_SecretWalking::Walking, "Walking"},
    {StepName_SecretWalking::BeforeClear, "BeforeClear"},
    {StepName_SecretWalking::BeforeFail, "BeforeFail"},
});
constexpr const auto& EnumTable(StepName_SecretWalking) { return kStepName_SecretWalkingTable; }

}  // namespace marudo
