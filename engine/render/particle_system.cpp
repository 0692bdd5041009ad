/*
 * Runs particle effects: Play seeds and starts a system, Update feeds it scaled frame time, and
 * Simulate ages and moves the particles, emits new ones and ends the effect. playing_ lasts until
 * the effect is over, while emitting_ may end earlier and let the remaining particles live out;
 * paused_ freezes both. Time-based emission, bursts and manual Emit calls all create particles
 * through EmitOne, which enforces the particle limit. Finish closes a run and carries out the stop
 * action.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

constexpr std::uint32_t kDefaultAutoSeed = 0x5eed1234u;
constexpr float kShortestCycle = 0.0001f;  // seconds; a zero duration would never advance

// One generator shared by the systems, which draw their automatic seeds from it in the order they
// are seeded. ResetAutoRandomSeeds restarts that sequence.
RandomGenerator& AutoSeeds() {
  static RandomGenerator seeds(kDefaultAutoSeed);
  return seeds;
}

// Pointers without ownership; OnDisable and the destructor take a system out so that none is left
// dangling.
std::vector<ParticleSystem*>& Enabled() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

// A fixed number in [0, 1] per particle, so per-particle random choices (which of two curves)
// stay the same over its whole life.
float SeedFraction(std::uint32_t seed) { return static_cast<float>(seed >> 8) / 16777215.0f; }

}  // namespace

ParticleSystem::~ParticleSystem() { std::erase(Enabled(), this); }

// This is the live list: enabling, disabling or destroying a system changes it, so a loop over it
// must not do so.
const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return Enabled(); }

void ParticleSystem::ResetAutoRandomSeeds(std::uint32_t seed) { AutoSeeds() = RandomGenerator(seed); }

// The search keeps a system from being listed twice.
void ParticleSystem::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  std::erase(Enabled(), this);
  // A deactivated effect starts over when it comes back, as in the original engine.
  particles_.clear();
  playing_ = false;
  emitting_ = false;
  paused_ = false;
}

template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn fn) {
  fn(*this);
  if (!withChildren) return;
  for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
    if (child != this) fn(*child);
  }
}

// With a fixed randomSeed each start replays the same random sequence.
void ParticleSystem::Seed() {
  random_ = RandomGenerator(useAutoRandomSeed ? AutoSeeds().NextUInt() : randomSeed);
  seeded_ = true;
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    // Resuming keeps time, particles and random state; just a fresh start runs the resets below.
    if (system.paused_) {
      system.paused_ = false;
      return;
    }
    if (system.playing_) return;
    // Seeding comes first because the start delay below already draws from the generator.
    system.Seed();
    system.playing_ = true;
    system.emitting_ = true;
    system.time_ = 0.0f;
    system.emitAccumulator_ = 0.0f;
    system.burstCyclesDone_.assign(system.emission.bursts.size(), 0);
    system.ReserveForBursts();
    system.delayRemaining_ = Mathf::Max(0.0f, system.main.startDelay.Evaluate(0.0f, system.random_.value()));
  });
}

// Room for what one cycle's bursts emit, made when it starts, so that a later burst of a
// one-off effect does not grow the list in the middle of play. Repeating bursts count once.
void ParticleSystem::ReserveForBursts() {
  float most = static_cast<float>(particles_.size());
  // A burst of at most 30 with a cycleCount of 3 adds 90. One with cycleCount 0, which Simulate
  // repeats until the cycle ends, adds 30.
  for (const Burst& burst : emission.bursts) most += Mathf::Max(0.0f, burst.count.Max()) * static_cast<float>(Mathf::Max(1, burst.cycleCount));
  const float room = Mathf::Min(most, static_cast<float>(Mathf::Max(main.maxParticles, 0)));
  particles_.reserve(static_cast<std::size_t>(Mathf::CeilToInt(room)));
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& system) {
    system.emitting_ = false;
    system.paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system.particles_.clear();
    // With particles still alive the run stays open, and Simulate finishes it once the last one
    // has died.
    if (system.playing_ && system.particles_.empty()) system.Finish();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    if (system.playing_ || !system.particles_.empty()) system.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

// Works without Play: Update keeps simulating as long as particles exist, and no stop action
// follows because playing_ is false.
void ParticleSystem::Emit(int count) {
  if (!seeded_) Seed();
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
  if (static_cast<int>(particles.size()) > main.maxParticles) particles.resize(static_cast<std::size_t>(Mathf::Max(main.maxParticles, 0)));
  particles_ = std::move(particles);
}

void ParticleSystem::Update() {
  if (paused_ || (!playing_ && particles_.empty())) return;
  const float frame = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // simulationSpeed is applied here, so a direct call to Simulate takes its seconds as they are.
  Simulate(frame * main.simulationSpeed);
}

void ParticleSystem::Simulate(float deltaSeconds) {
  if (paused_ || deltaSeconds <= 0.0f) return;
  const float duration = Mathf::Max(main.duration, kShortestCycle);
  const float cycle01 = Mathf::Clamp01(time_ / duration);

  // Gravity pulls down in the world; a local-space system sees it turned with its object.
  Vector3 pull = gravity;
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local) pull = transform().InverseTransformDirection(gravity);

  // Existing particles are aged and moved before new ones are emitted, so a newborn keeps its
  // birth position until the next step.
  std::erase_if(particles_, [&](Particle& p) {
    p.remainingLifetime -= deltaSeconds;
    return p.remainingLifetime <= 0.0f;
  });
  for (Particle& p : particles_) {
    // One fraction serves gravity, size and colour, so a particle sits at the same place within
    // each of its ranges.
    const float lerp = SeedFraction(p.randomSeed);
    // Velocity changes before position, so the new speed already counts in this step. A pull of
    // -10 with modifier 1 over 0.1 s lowers the velocity by 1 and the position by a further 0.1.
    p.velocity += pull * (main.gravityModifier.Evaluate(cycle01, lerp) * deltaSeconds);
    p.position += p.velocity * deltaSeconds;
    const float age = p.normalizedAge();
    p.currentSize = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(age, lerp) : 1.0f);
    p.currentColor = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(age, lerp) : p.startColor;
  }

  if (playing_ && emitting_) {
    float emitting = deltaSeconds;
    if (delayRemaining_ > 0.0f) {
      delayRemaining_ -= emitting;
      // Time left over after the delay is still used for emission: a delay of 0.3 s in a step of
      // 0.5 s leaves 0.2 s.
      emitting = delayRemaining_ > 0.0f ? 0.0f : -delayRemaining_;
      if (delayRemaining_ < 0.0f) delayRemaining_ = 0.0f;
    }
    if (emitting > 0.0f) {
      const float from = time_;
      const float to = time_ + emitting;
      if (emission.enabled) {
        const float rate = Mathf::Max(0.0f, emission.rateOverTime.Evaluate(from / duration, random_.value()));
        // The fraction is carried over so that low rates are not lost to rounding. 25 per second
        // over 0.1 s adds 2.5: two particles come out and 0.5 waits for the next step.
        emitAccumulator_ += rate * emitting;
        const int count = static_cast<int>(std::floor(emitAccumulator_));
        emitAccumulator_ -= static_cast<float>(count);
        for (int i = 0; i < count; ++i) EmitOne();

        // Bursts may be added or removed during play; without this the index below could run past
        // the counters.
        burstCyclesDone_.resize(emission.bursts.size(), 0);
        for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
          const Burst& burst = emission.bursts[b];
          for (;;) {
            const int done = burstCyclesDone_[b];
            if (burst.cycleCount > 0 && done >= burst.cycleCount) break;
            // Due time of the next repeat. The minimum interval matters for unlimited repeats:
            // with an interval of 0 the time would never reach the end and the loop would not
            // stop.
            const float at = burst.time + static_cast<float>(done) * Mathf::Max(burst.repeatInterval, kShortestCycle);
            // A burst fires in the step whose end passes its time. With time 0.5 and interval
            // 0.25, a step ending at 0.8 fires the repeats at 0.5 and 0.75 and leaves 1.0 for
            // later.
            if (at >= to || at >= duration) break;
            // Counted before the probability roll, so a failed roll uses up its repeat instead of
            // being tried again.
            burstCyclesDone_[b] = done + 1;
            if (random_.value() <= burst.probability) {
              const int n = static_cast<int>(std::lround(burst.count.Evaluate(cycle01, random_.value())));
              for (int i = 0; i < n; ++i) EmitOne();
            }
          }
        }
      }
      time_ = to;
      if (time_ >= duration) {
        if (main.loop) {
          // Keeps the overshoot: a duration of 1 and a time of 1.03 continue at 0.03. A burst at
          // 0.01 is not skipped, since the test above has no lower limit and fires it in the next
          // step.
          time_ = std::fmod(time_, duration);
          std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
        } else {
          time_ = duration;
          emitting_ = false;
        }
      }
    }
  }

  // Kept last, because the stop action may disable or destroy the object or run a callback that
  // starts the system again.
  if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  const float duration = Mathf::Max(main.duration, kShortestCycle);
  const float cycle01 = Mathf::Clamp01(time_ / duration);

  Vector3 position;
  Vector3 direction = Vector3::forward;
  if (shape.enabled) {
    // Inner radius as a fraction of the outer: thickness 1 fills the whole shape, 0 leaves just
    // its surface or rim.
    const float inner = 1.0f - Mathf::Clamp01(shape.radiusThickness);
    const float around = random_.value() * Mathf::Clamp(shape.arc, 0.0f, 360.0f) * Mathf::Deg2Rad;
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Cone:
      case ParticleSystemShapeType::Circle: {
        // Uniform over the ring between the inner and the outer radius.
        const float radial = std::sqrt(inner * inner + random_.value() * (1.0f - inner * inner));
        const float c = std::cos(around), s = std::sin(around);
        position = Vector3(c * radial * shape.radius, s * radial * shape.radius, 0.0f);
        if (shape.shapeType == ParticleSystemShapeType::Cone) {
          // Particles further out lean further out, up to the cone's angle at the rim.
          const float lean = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad * radial;
          direction = Vector3(c * std::sin(lean), s * std::sin(lean), std::cos(lean));
        } else {
          direction = Vector3(c, s, 0.0f);
        }
        break;
      }
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        direction = random_.onUnitSphere();
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) direction.z = std::fabs(direction.z);
        const float inner3 = inner * inner * inner;
        // The cube root spreads births evenly through the volume, as half the radius holds an
        // eighth of it: with inner 0, a draw of 0.125 gives 0.5.
        const float radial = std::cbrt(inner3 + random_.value() * (1.0f - inner3));
        position = direction * (radial * shape.radius);
        break;
      }
      case ParticleSystemShapeType::Box:
        // A unit cube about the origin; shape.scale gives it its size below.
        position = Vector3(random_.value() - 0.5f, random_.value() - 0.5f, random_.value() - 0.5f);
        direction = Vector3::forward;
        break;
    }
    const Quaternion turn = Quaternion::Euler(shape.rotation);
    // Scaled first, then turned, then moved. The direction is just turned, so an uneven scale
    // shifts birth points without bending the flight.
    position = shape.position + turn * Vector3::Scale(position, shape.scale);
    direction = turn * direction;
    if (shape.randomDirectionAmount > 0.0f) {
      const Vector3 mixed = Vector3::Lerp(direction, random_.onUnitSphere(), shape.randomDirectionAmount);
      // Opposite directions can cancel out to almost nothing, which has no usable direction; the
      // shape's own is kept then.
      if (mixed.sqrMagnitude() > 1e-8f) direction = mixed.normalized();
    }
  }

  Particle p;
  p.randomSeed = random_.NextUInt();
  p.startLifetime = main.startLifetime.Evaluate(cycle01, random_.value());
  // A lifetime of zero or less, or NaN, drops the particle before it reaches the list.
  if (!(p.startLifetime > 0.0f)) return;
  p.remainingLifetime = p.startLifetime;
  const float speed = main.startSpeed.Evaluate(cycle01, random_.value());
  p.startSize = main.startSize.Evaluate(cycle01, random_.value());
  p.rotation = main.startRotation.Evaluate(cycle01, random_.value());
  p.startColor = main.startColor.Evaluate(cycle01, random_.value());
  Vector3 velocity = direction * speed;
  // World-space particles are converted once at birth and then no longer follow the object; local
  // ones stay in its space.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    position = transform().TransformPoint(position);
    velocity = transform().TransformDirection(velocity);
  }
  p.position = position;
  p.velocity = velocity;
  // Same fraction as in Simulate, so size and colour carry on smoothly. They are set here because
  // a newborn can be drawn before its first step.
  const float lerp = SeedFraction(p.randomSeed);
  p.currentSize = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(0.0f, lerp) : 1.0f);
  p.currentColor = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(0.0f, lerp) : p.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Finish() {
  // The flags are cleared before the action, so a callback that calls Play finds the system
  // stopped and can restart it.
  playing_ = false;
  emitting_ = false;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleSystemStopAction::Destroy: engine::Destroy(&gameObject()); break;
    case ParticleSystemStopAction::Callback: stopped.Invoke(*this); break;
  }
}

}  // namespace engine
