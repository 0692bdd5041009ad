#pragma once
// Starts the publisher framework when the program loads, before the first game scene: the
// framework's services are registered and initialised in their declared order, and the host
// that joins the framework to the frame loop (main-thread id, per-frame dispatch) is added.
// Destroying it shuts the framework down.
#include "engine/core/engine_loop.h"
#include "framework/core/core_host.h"

namespace app {

class FrameworkStartup {
 public:
  explicit FrameworkStartup(engine::EngineLoop& loop);
  ~FrameworkStartup();
  FrameworkStartup(const FrameworkStartup&) = delete;
  FrameworkStartup& operator=(const FrameworkStartup&) = delete;

 private:
  engine::EngineLoop& loop_;
  Velmora::CoreHost host_;
};

}  // namespace app
