#pragma once
// Joins the framework to the engine's frame: made on the main thread once the engine's paths
// are configured (it records that thread for ThreadUtility and caches the paths and batch mode
// in Platform::Application for other threads) and added to the engine loop, it runs the
// callbacks other threads queued for the main thread at every frame's dispatch point.
#include "engine/core/engine_system.h"

namespace Velmora {

class CoreHost final : public engine::IEngineSystem {
 public:
  CoreHost();
  void OnDispatch() override;
};

}  // namespace Velmora
