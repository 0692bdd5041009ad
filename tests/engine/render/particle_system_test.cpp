/*
 * Steps a ParticleSystem through a test scene at a fixed 0.02 s per frame and checks its particles
 * after a known number of frames. The fixture hands out a configured system that is stopped and
 * empty; a test adjusts its modules, calls Play or Emit, advances the shared world and reads the
 * particle list. Since both the time step and the seed are fixed, counts, ages and velocities can
 * be worked out from the number of frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Turns automatic seeding off so that the given seed decides the random values. The system comes
  // back stopped, so a test has to call Play or Emit itself, after any further changes to the
  // modules.
  ParticleSystem& MakeSystem(std::uint32_t seed) {
    GameObject& object = world.scene().CreateObject("Effect");
    auto& system = object.AddComponent<ParticleSystem>();
    system.useAutoRandomSeed = false;
    system.randomSeed = seed;
    system.main.startLifetime = MinMaxCurve(0.5f, 1.0f);
    system.main.startSpeed = MinMaxCurve(1.0f, 3.0f);
    system.main.startSize = MinMaxCurve(0.1f, 0.4f);
    system.emission.rateOverTime = 50.0f;
    system.shape.shapeType = ParticleSystemShapeType::Cone;
    system.shape.angle = 30.0f;
    system.shape.radius = 0.5f;
    // Started below, once every setting is in: playOnAwake already began with the defaults.
    system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    return system;
  }

  // At the fixture's rate of 50 particles per second, a 0.02 s frame emits one particle.
  testsupport::TestWorld world{{.frameSeconds = 0.02}};
};

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedDifferent) {
  ParticleSystem& a = MakeSystem(7);
  ParticleSystem& b = MakeSystem(7);
  ParticleSystem& c = MakeSystem(8);
  a.Play();
  b.Play();
  c.Play();
  world.Frames(20);
  // 20 frames are 0.4 s, less than the shortest lifetime of 0.5 s, so about 20 particles are
  // alive. The check keeps the loop below from passing on an empty list.
  ASSERT_GT(a.particleCount(), 10);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  bool cDiffers = c.particleCount() != a.particleCount();
  for (int i = 0; i < a.particleCount(); ++i) {
    const Particle& p = a.particles()[i];
    const Particle& q = b.particles()[i];
    // Exact equality is meant: equal seeds and equal frame steps run the same float arithmetic.
    EXPECT_EQ(p.position, q.position);
    EXPECT_EQ(p.velocity, q.velocity);
    EXPECT_EQ(p.remainingLifetime, q.remainingLifetime);
    EXPECT_EQ(p.startSize, q.startSize);
    if (!cDiffers && i < c.particleCount() && c.particles()[i].position != p.position) cDiffers = true;
  }
  EXPECT_TRUE(cDiffers);
}

TEST_F(ParticleSystemTest, StartValuesStayWithinTheirRangesAndTheCone) {
  ParticleSystem& system = MakeSystem(3);
  system.Play();
  world.Frames(10);
  ASSERT_GT(system.particleCount(), 0);
  for (const Particle& p : system.particles()) {
    EXPECT_GE(p.startLifetime, 0.5f);
    EXPECT_LE(p.startLifetime, 1.0f);
    EXPECT_GE(p.startSize, 0.1f);
    EXPECT_LE(p.startSize, 0.4f);
    const float speed = p.velocity.magnitude();
    // The speed is recomputed from the velocity's components, so rounding may push it slightly
    // past the limits.
    EXPECT_GE(speed, 1.0f - 1e-4f);
    EXPECT_LE(speed, 3.0f + 1e-4f);
    // The cone opens along forward, and its angle is measured from that axis to the side.
    EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward), 30.0f + 1e-3f);
  }
}

TEST_F(ParticleSystemTest, AOneShotEffectEndsWhenItsLastParticleDiesAndDestroysItself) {
  ParticleSystem& system = MakeSystem(1);
  system.main.loop = false;
  system.main.duration = 0.5f;
  system.main.startLifetime = 1.0f;
  system.main.stopAction = ParticleSystemStopAction::Destroy;
  // The Ref turns false once the object is destroyed. The plain reference `system` must not be
  // used after that point.
  Ref<GameObject> effect = system.gameObject();
  system.Play();
  world.Frames(26);  // just past 0.5 s: the emission cycle is over
  EXPECT_FALSE(system.isEmitting());
  // Playing outlasts emitting: the system counts as playing while particles are still alive.
  EXPECT_TRUE(system.isPlaying());
  const int emitted = system.particleCount();
  // 0.5 s at 50 per second gives 25; one more or less is allowed for the frame at the end of the
  // cycle.
  EXPECT_NEAR(emitted, 25, 1);
  world.Frames(40);  // 1.32 s: the first particles have died, the last still live
  EXPECT_TRUE(effect);
  EXPECT_GT(system.particleCount(), 0);
  EXPECT_LT(system.particleCount(), emitted);
  world.Frames(15);  // 1.62 s: every particle has lived its second
  EXPECT_FALSE(effect);
}

TEST_F(ParticleSystemTest, GravityAndLifetimeModulesShapeEachParticle) {
  ParticleSystem& system = MakeSystem(5);
  system.emission.rateOverTime = 0.0f;
  // With the rate at zero, this burst of four at time 0 is the only source of particles.
  system.emission.bursts = {ParticleSystem::Burst{0.0f, 4.0f}};
  system.main.startSpeed = 0.0f;
  system.main.startLifetime = 1.0f;
  system.main.startSize = 2.0f;
  system.main.gravityModifier = 1.0f;
  system.main.simulationSpace = ParticleSystemSimulationSpace::World;
  system.colorOverLifetime.enabled = true;
  // White throughout while alpha falls from 1 to 0, so alpha reads 0.5 at half the lifetime.
  system.colorOverLifetime.color = Gradient({{Color::white, 0.0f}, {Color::white, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  system.sizeOverLifetime.enabled = true;
  system.sizeOverLifetime.size = MinMaxCurve(1.0f, AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
  system.Play();
  // The first frame emits the burst at age 0. The 25 frames after it add 0.5 s, half of the 1 s
  // lifetime.
  world.Frame();
  ASSERT_EQ(system.particleCount(), 4);
  world.Frames(25);
  for (const Particle& p : system.particles()) {
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.normalizedAge(), 0.5f, 1e-4f);
    EXPECT_NEAR(p.currentColor.a, 0.5f, 1e-3f);
    // Start size 2 times the curve's 0.5 at half age.
    EXPECT_NEAR(p.currentSize, 1.0f, 1e-3f);
  }
  EXPECT_EQ(system.particleCount(), 4);  // a single burst per cycle
}

TEST_F(ParticleSystemTest, EmitWorksWhileStoppedAndRespectsTheLimit) {
  ParticleSystem& system = MakeSystem(9);
  system.main.maxParticles = 5;
  system.Emit(8);
  EXPECT_EQ(system.particleCount(), 5);
  // Emit does not start playback, yet the frames below still age the particles and remove them.
  EXPECT_FALSE(system.isPlaying());
  world.Frames(60);  // lifetimes are at most 1 s
  EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsAndDeactivationClears) {
  GameObject& object = world.scene().CreateObject("Auto");
  auto& system = object.AddComponent<ParticleSystem>();
  // Playback starts as the component is added, before any frame has run.
  EXPECT_TRUE(system.isPlaying());
  world.Frames(10);
  EXPECT_GT(system.particleCount(), 0);
  object.SetActive(false);
  // No frame runs in between: deactivation itself clears the particles.
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isPlaying());
}

}  // namespace
