#pragma once
// The glass-bridge round's steps; each number is also the in-game camera plan it selects.
#include <array>

#include "game/common/enum_table.h"

namespace marudo {

enum class StepName_GlassBridge {
  AfterSelectFootHold = 0,  // the player is in the air
  AwaitSelectFootHold = 1,  // the next rank waits for a tap
  BeforeClear = 2,          // on the far platform, the bridge explodes behind
  BeforeFail = 3,           // the player falls with the shattered pane
};

inline constexpr auto kStepName_GlassBridgeTable = std::to_array<EnumEntry<StepName_GlassBridge>>({
    {StepName_GlassBridge::AfterSelectFootHold, "AfterSelectFootHold"},
    {StepName_GlassBridge::AwaitSelectFootHold, "AwaitSelectFootHold"},
    {StepName_GlassBridge::BeforeClear, "BeforeClear"},
    {StepName_GlassBridge::BeforeFail, "BeforeFail"},
});
constexpr const auto& EnumTable(StepName_GlassBridge) { return kStepName_GlassBridgeTable; }

}  // namespace marudo
