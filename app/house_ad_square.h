#pragma once
// The house-ad square of a run given a house-ad server: a RawImage at the left edge of the
// game's canvas that plays the cross-promotion service's embedded square and takes its clicks.
// Drawn under the fade panel, so black screens cover it like the rest of the UI.
#include "engine/core/scene.h"

namespace app {

// Does nothing when the scene has no "Canvas".
void AttachHouseAdSquare(engine::Scene& scene);

}  // namespace app
