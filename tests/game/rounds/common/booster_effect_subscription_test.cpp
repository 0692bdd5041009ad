/*
 * Checks that a booster effect subscription keeps one handler at a time on the booster panel's
 * event and takes it off when its holder is destroyed. The fixture builds a panel and a UI manager
 * that refers to it. The tests subscribe through the holder, then invoke the panel's event
 * themselves and look at which handlers ran.
 */
#include "game/rounds/common/booster_effect_subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "tests/support/test_world.h"

namespace marudo {
namespace {

class BoosterEffectSubscriptionTest : public ::testing::Test {
 protected:
  BoosterEffectSubscriptionTest() {
    panel = &world.scene().CreateObject("BoosterPanel").AddComponent<Panel_BoosterRV>();
    world.scene().CreateObject("UI").AddComponent<UIManager>().panel_boosterRV = engine::Ref<Panel_BoosterRV>(panel);
  }

  testsupport::TestWorld world;
  Panel_BoosterRV* panel = nullptr;
};

TEST_F(BoosterEffectSubscriptionTest, OneHandlerAtATimeHearsTheEffectUntilItsHolderGoes) {
  std::vector<int> heard;
  auto holder = std::make_unique<BoosterEffectSubscription>();
  holder->Subscribe([&](RVTypeName) { heard.push_back(1); });
  holder->Subscribe([&](RVTypeName) { heard.push_back(2); });  // a retry subscribes again
  panel->onBoosterEffect.Invoke(RVTypeName::BoosterRv_MugungwhaSpeed);
  EXPECT_EQ(heard, std::vector<int>{2});

  holder.reset();
  panel->onBoosterEffect.Invoke(RVTypeName::BoosterRv_MugungwhaSpeed);
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(BoosterEffectSubscriptionTest, ASceneWithoutTheBoosterPanelSubscribesNothing) {
  // Only the manager's reference is cleared. The panel lives on, so its event can still be invoked
  // to show that nobody listens.
  world.scene().FindObjectOfType<UIManager>()->panel_boosterRV.reset();
  BoosterEffectSubscription holder;
  bool heard = false;
  holder.Subscribe([&](RVTypeName) { heard = true; });
  panel->onBoosterEffect.Invoke(RVTypeName::BoosterRv_MugungwhaSpeed);
  EXPECT_FALSE(heard);
}

}  // namespace
}  // namespace marudo
