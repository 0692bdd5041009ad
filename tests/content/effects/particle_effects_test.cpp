// The effect catalogue: every effect bursts, and all but the blood pool end.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using engine::Vector3;

// Plays each of the seven effects in one shared world and looks at its particle count soon after
// the start and its state six seconds later.
TEST(EffectCatalogue, EveryEffectBurstsAndAllButTheBloodPoolEnd) {
  ContestantWorld cw;
  const auto& plans = content::EffectParticlePlans();
  ASSERT_EQ(plans.size(), 7u);
  for (int n = 0; n < 7; ++n) {
    auto type = static_cast<marudo::ParticleTypeName>(n);
    const marudo::ParticlePlan& plan = plans[static_cast<std::size_t>(n)];
    // The list position has to equal the enum value, since the loop uses one number for both.
    ASSERT_EQ(plan.particleTypeName, type);
    engine::GameObject* effect = plan.ParticleInstantiatePlay(nullptr, Vector3::zero);
    ASSERT_NE(effect, nullptr) << n;
    auto* system = effect->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(system, nullptr) << plan.particleTemplate.name();
    // One frame has to pass before the burst can be counted.
    cw.world.Frame();
    EXPECT_GT(system->particleCount(), 0) << plan.particleTemplate.name();
    cw.world.Seconds(6.0);
    // The pool is judged by particles still present, the others by having stopped.
    if (type == marudo::ParticleTypeName::BleedingSpread) {
      EXPECT_GT(system->particleCount(), 0) << "the pool stays";
    } else {
      EXPECT_TRUE(system->isStopped()) << plan.particleTemplate.name();
    }
  }
}

}  // namespace
}  // namespace contestants_test
