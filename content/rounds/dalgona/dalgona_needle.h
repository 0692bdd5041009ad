#pragma once
// The needle holder (ToolsParent) with its one tool, the needle: a steel needle whose tip sits
// at the holder's origin when it pecks down, and the round aim marker on the candy under it
// (a unit disc, scaled by the round to the carving radius).
#include "engine/core/prefab.h"

namespace content {

// Metres from the holder's origin to the needle's tip at rest (the body pecks this far down).
inline constexpr float kNeedleTipRest = 0.05f;

const engine::Prefab& DalgonaNeedleTemplate();

}  // namespace content
