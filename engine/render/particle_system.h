#pragma once
// A particle effect, simulated on the CPU in Update with the frame's delta time. Settings are
// grouped in modules named as in the original engine (main, emission, shape, colour and size
// over lifetime); effects are prefabs whose root carries the system.
//
// Each system draws its randomness from its own generator: with useAutoRandomSeed false the
// run is fixed by randomSeed; with it true each Play takes the next seed of a process-wide
// sequence (reset with ResetAutoRandomSeeds). Effects therefore never consume the game's
// Random draws, so game decisions do not depend on how many effects were shown.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/vector3.h"
#include "engine/render/min_max_curve.h"
#include "engine/render/min_max_gradient.h"
#include "engine/render/particle.h"

namespace engine {

// Numbers as the original engine stores them.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10 };

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    MinMaxCurve startDelay = 0.0f;     // seconds before the first emission after Play
    MinMaxCurve startLifetime = 5.0f;  // seconds
    MinMaxCurve startSpeed = 5.0f;     // units per second along the shape's direction
    MinMaxCurve startSize = 1.0f;      // world units
    MinMaxCurve startRotation = 0.0f;  // degrees
    MinMaxGradient startColor = Color::white;
    // Times the gravity below; curves run over the emission cycle.
    MinMaxCurve gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  };

  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    MinMaxCurve count = 30.0f;
    int cycleCount = 1;  // 0 repeats for the rest of the cycle
    float repeatInterval = 0.01f;
    float probability = 1.0f;
  };

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second, over the cycle
    std::vector<Burst> bursts;
  };

  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;           // cone opening, degrees from its axis (+z)
    float radius = 1.0f;
    float radiusThickness = 1.0f;  // 0 emits from the surface (edge), 1 from the whole volume
    float arc = 360.0f;            // degrees of the circle or cone base used
    Vector3 position;
    Vector3 rotation;              // Euler degrees
    Vector3 scale = Vector3::one;  // also the box size
    float randomDirectionAmount = 0.0f;
  };

  struct ColorOverLifetimeModule {
    bool enabled = false;
    MinMaxGradient color;  // multiplies the start colour, over the particle's life
  };

  struct SizeOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve size = MinMaxCurve(1.0f, AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f));  // multiplies the start size
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  // Gravity in units per second squared that gravityModifier scales, shared by all systems.
  static inline Vector3 gravity{0.0f, -9.81f, 0.0f};

  // Starts (or resumes from a pause); playing systems are left alone. With children the systems
  // on the objects below do the same.
  void Play(bool withChildren = true);
  // Emission ends; live particles finish their lives unless the behaviour clears them.
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // count particles at once, playing or not (they live and move while the object is active).
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current emission cycle.
  float time() const { return time_; }

  const std::vector<Particle>& particles() const { return particles_; }
  int GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return particleCount();
  }
  // Extra particles beyond maxParticles are dropped.
  void SetParticles(std::vector<Particle> particles);

  // Raised when the system has stopped and its last particle died, with stopAction Callback.
  Event<ParticleSystem&> stopped;

  // Enabled systems on active objects, for backends.
  static const std::vector<ParticleSystem*>& ActiveSystems();
  static void ResetAutoRandomSeeds(std::uint32_t seed);

  ~ParticleSystem() override;

  // One simulation step of deltaSeconds (already scaled); Update calls it with the frame time.
  void Simulate(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Seed();
  void EmitOne();
  void Finish();
  template <class Fn>
  void ForEachSystem(bool withChildren, Fn fn);

  RandomGenerator random_;
  bool seeded_ = false;
  void ReserveForBursts();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float delayRemaining_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  std::vector<int> burstCyclesDone_;
};

}  // namespace engine
