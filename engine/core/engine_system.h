#pragma once
// A part of the engine that takes part in the frame (input, physics, networking, rendering).
// Systems are called in the order they were added, at the points of the frame below.
namespace engine {

class IEngineSystem {
 public:
  virtual ~IEngineSystem() = default;
  virtual void OnFrameStart() {}                   // first thing in a frame: read input
  virtual void OnFixedStep(float /*seconds*/) {}   // after FixedUpdate, in every fixed step
  virtual void OnDispatch() {}                     // main-thread dispatch (network completions)
  virtual void OnRender() {}                       // after dispatch and the destructions due
  virtual void OnFrameEnd() {}                     // after end-of-frame routines and destructions
};

}  // namespace engine
