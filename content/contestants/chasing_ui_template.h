#pragma once
// The chase marker template (StageManager::chasingUITemplate): a ChasingUi on a small rect
// with its arrow icon, pointing up in its own space (ChasingUi turns the whole marker).
#include "engine/core/prefab.h"

namespace content {

const engine::Prefab& ChasingUiTemplate();

}  // namespace content
