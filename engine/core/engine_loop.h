#pragma once
// The frame loop. One frame, in this order:
//   read input (systems' OnFrameStart)
//   zero or more fixed steps: pending Starts, FixedUpdate, physics (OnFixedStep), routines
//     waiting for the fixed step
//   pending Starts, Update
//   routines waiting for the next frame, a time or a condition
//   LateUpdate
//   main-thread dispatch: posted work, timers, systems' OnDispatch
//   destructions due (so nothing destroyed in this frame is drawn in it)
//   render (OnRender)
//   routines waiting for the end of the frame
//   destructions those routines caused, then memory of destroyed objects freed (OnFrameEnd after that)
// Constructing a loop makes its scene the active one and its dispatcher the current one.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/frame_clock.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/scene.h"

namespace engine {

class EngineLoop {
 public:
  // Without a clock the loop follows the wall clock.
  explicit EngineLoop(std::unique_ptr<IFrameClock> clock = nullptr);
  ~EngineLoop();
  EngineLoop(const EngineLoop&) = delete;
  EngineLoop& operator=(const EngineLoop&) = delete;

  static EngineLoop* Current();

  Scene& scene() { return *scene_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  IFrameClock& clock() { return *clock_; }

  // Non-owning; the system must outlive its registration (or be removed first).
  void AddSystem(IEngineSystem* system);
  void RemoveSystem(IEngineSystem* system);

  void RunFrame();
  void RunFrames(int count);
  // Runs frames until at least this much game-independent (unscaled) time has passed.
  void RunForSeconds(double seconds);

  // Fixed steps owed but not yet taken, in seconds of scaled time.
  double fixedAccumulator() const { return fixedAccumulator_; }

 private:
  // Walks the systems present when the walk starts, without a copy: a system removed during
  // the walk is skipped (its slot is cleared and compacted afterwards), one added waits for
  // the next walk.
  template <class Call>
  void ForEachSystem(Call call) {
    ++walking_;
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (IEngineSystem* system = systems_[i]) call(*system);
    }
    if (--walking_ == 0 && systemsRemoved_) CompactSystems();
  }
  void ForEachSystem(void (IEngineSystem::*hook)()) {
    ForEachSystem([hook](IEngineSystem& system) { (system.*hook)(); });
  }
  void CompactSystems();

  std::unique_ptr<IFrameClock> clock_;
  MainThreadDispatcher dispatcher_;
  std::unique_ptr<Scene> scene_;
  std::vector<IEngineSystem*> systems_;
  int walking_ = 0;
  bool systemsRemoved_ = false;
  double fixedAccumulator_ = 0.0;
  EngineLoop* previous_ = nullptr;
  Scene* previousScene_ = nullptr;
  const IFrameClock* previousLiveClock_ = nullptr;
};

}  // namespace engine
