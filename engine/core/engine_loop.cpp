#include "engine/core/engine_loop.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {
namespace {
EngineLoop* g_currentLoop = nullptr;
// A fixed step is taken when the accumulator is within this of a whole step, so that float
// rounding of frame times never drops a step (0.0166667 × 6 must give 5 steps of 0.02).
constexpr double kFixedStepSlack = 1e-6;
}  // namespace

EngineLoop::EngineLoop(std::unique_ptr<IFrameClock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<RealFrameClock>()),
      scene_(std::make_unique<Scene>("Main")),
      previous_(g_currentLoop),
      previousScene_(Scene::Active()) {
  Time::Reset();
  previousLiveClock_ = Time::SetLiveClock(clock_.get());
  dispatcher_.SetMainThreadToCurrent();
  g_currentLoop = this;
  Scene::SetActive(scene_.get());
}

EngineLoop::~EngineLoop() {
  // The scene goes first: its objects' OnDestroy may still post work or read time.
  scene_.reset();
  systems_.clear();
  Time::SetLiveClock(previousLiveClock_);
  g_currentLoop = previous_;
  Scene::SetActive(previousScene_);
}

EngineLoop* EngineLoop::Current() { return g_currentLoop; }

void EngineLoop::AddSystem(IEngineSystem* system) {
  if (system != nullptr && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
    systems_.push_back(system);
  }
}

void EngineLoop::RemoveSystem(IEngineSystem* system) {
  if (system == nullptr) return;
  if (walking_ > 0) {
    std::replace(systems_.begin(), systems_.end(), system, static_cast<IEngineSystem*>(nullptr));
    systemsRemoved_ = true;
    return;
  }
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void EngineLoop::CompactSystems() {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
  systemsRemoved_ = false;
}

void EngineLoop::RunFrame() {
  TimeState& time = Time::MutableState();
  const double raw = std::max(0.0, clock_->NextFrameSeconds());
  const double capped = std::min(raw, static_cast<double>(time.maximumDeltaTime));
  const double scaled = capped * time.timeScale;

  time.frameCount += 1;
  time.unscaledDeltaTime = static_cast<float>(raw);
  time.deltaTime = static_cast<float>(scaled);
  time.smoothDeltaTime = time.frameCount == 1 ? time.deltaTime : time.smoothDeltaTime + (time.deltaTime - time.smoothDeltaTime) * 0.2f;
  time.unscaledTime += raw;
  time.realtimeSinceStartup = clock_->RealtimeSeconds();

  ForEachSystem(&IEngineSystem::OnFrameStart);

  // Fixed steps catch up with the frame's scaled time; the physics clock lags game time by
  // less than one step, as in the original engine.
  fixedAccumulator_ += scaled;
  const double step = time.fixedDeltaTime;
  while (fixedAccumulator_ + kFixedStepSlack >= step) {
    fixedAccumulator_ -= step;
    time.fixedTime += step;
    time.inFixedTimeStep = true;
    scene_->RunPendingStarts();
    scene_->RunFixedUpdate();
    ForEachSystem([step](IEngineSystem& system) { system.OnFixedStep(static_cast<float>(step)); });
    scene_->routines().ResumeFixedStep();
    time.inFixedTimeStep = false;
  }
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

  time.time += scaled;

  scene_->RunPendingStarts();
  scene_->RunUpdate();
  scene_->routines().ResumeFrame();
  scene_->RunLateUpdate();

  dispatcher_.Drain(time.realtimeSinceStartup);
  ForEachSystem(&IEngineSystem::OnDispatch);

  // Destructions due this frame run before the render, so nothing destroyed in a frame is drawn
  // in it; the end-of-frame routines see the drawn frame and what they destroy goes after them.
  scene_->RunDueDestructions();
  ForEachSystem(&IEngineSystem::OnRender);
  scene_->routines().ResumeEndOfFrame();
  scene_->RunDueDestructions();
  scene_->FreeDestroyed();
  ForEachSystem(&IEngineSystem::OnFrameEnd);
}

void EngineLoop::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void EngineLoop::RunForSeconds(double seconds) {
  const double until = Time::MutableState().unscaledTime + seconds - 1e-9;
  while (Time::MutableState().unscaledTime < until) RunFrame();
}

}  // namespace engine
