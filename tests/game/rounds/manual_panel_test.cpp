// The tutorial panels' shared shape: a step shows exactly its plan's objects and hides every
// other object any plan names.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/common/manual_panel.h"
#include "tests/support/test_world.h"

namespace {

// The values matter: the panel's error message prints the step as a number.
enum class Step { First = 0, Second = 1, Third = 2 };

// Uses the default plan type, whose key is the field stepName.
class StepPanel final : public marudo::ManualPanel<Step> {};

// A panel whose plans name their step differently, as one round's panel does.
struct NamedPlan {
  Step stepName_Other = Step::First;
  std::vector<engine::Ref<engine::GameObject>> sceneObjects;
};
// Gives the panel template the step of a plan that has no stepName. Argument-dependent lookup
// finds it, so it must stay in the same namespace as NamedPlan.
Step StepOf(const NamedPlan& plan) { return plan.stepName_Other; }
class NamedPanel final : public marudo::ManualPanel<Step, NamedPlan> {};

class ManualPanelTest : public ::testing::Test {
 protected:
  engine::GameObject& Make(const char* name) { return world.scene().CreateObject(name); }

  // Rebuilt for each test, so objects and logged errors do not carry over.
  testsupport::TestWorld world;
};

TEST_F(ManualPanelTest, StepShowsExactlyItsPlansObjects) {
  engine::GameObject& banner = Make("Banner");
  engine::GameObject& marks = Make("Marks");
  engine::GameObject& gauge = Make("Gauge");
  auto& panel = Make("Panel").AddComponent<StepPanel>();
  // Banner belongs to two plans, so it must survive a change between those steps and appear only
  // once in the union.
  panel.uiPlans = {{.stepName = Step::First, .sceneObjects = {banner}},
                   {.stepName = Step::Second, .sceneObjects = {banner, marks}},
                   {.stepName = Step::Third, .sceneObjects = {gauge}}};

  struct Case {
    Step step;
    bool banner, marks, gauge;
  };
  // The order moves both ways: Second to First must hide marks, Third must hide everything but
  // gauge, and the return to Second must bring back what was hidden.
  for (const Case& c : {Case{Step::Second, true, true, false}, Case{Step::First, true, false, false},
                        Case{Step::Third, false, false, true}, Case{Step::Second, true, true, false}}) {
    panel.SetStep(c.step);
    EXPECT_EQ(banner.activeSelf(), c.banner) << static_cast<int>(c.step);
    EXPECT_EQ(marks.activeSelf(), c.marks) << static_cast<int>(c.step);
    EXPECT_EQ(gauge.activeSelf(), c.gauge) << static_cast<int>(c.step);
  }
  // The union, in plan order, each object once.
  ASSERT_EQ(panel.allSceneObjects.size(), 3u);
  EXPECT_EQ(panel.allSceneObjects[0].get(), &banner);
  EXPECT_EQ(panel.allSceneObjects[1].get(), &marks);
  EXPECT_EQ(panel.allSceneObjects[2].get(), &gauge);
}

// Plans sharing a step are not merged. The second plan's object is still one that a plan names, so
// it is hidden and not left as it was.
TEST_F(ManualPanelTest, FirstPlanOfAStepWins) {
  engine::GameObject& a = Make("A");
  engine::GameObject& b = Make("B");
  auto& panel = Make("Panel").AddComponent<StepPanel>();
  panel.uiPlans = {{.stepName = Step::First, .sceneObjects = {a}}, {.stepName = Step::First, .sceneObjects = {b}}};
  panel.SetStep(Step::First);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  // A step without a plan yields null, which callers have to check.
  EXPECT_EQ(panel.GetUIPlan(Step::Third), nullptr);
}

// The object starts active and must stay so: an unknown step has to be detected before anything is
// hidden.
TEST_F(ManualPanelTest, StepWithoutPlanIsLoggedAndChangesNothing) {
  engine::GameObject& a = Make("A");
  auto& panel = Make("Panel").AddComponent<StepPanel>();
  panel.uiPlans = {{.stepName = Step::First, .sceneObjects = {a}}};
  panel.SetStep(Step::Second);
  EXPECT_TRUE(a.activeSelf());
  // Asserted, not expected, because the next line indexes the first message.
  ASSERT_EQ(world.log().Messages(engine::LogType::Error).size(), 1u);
  // Step::Second has the value 1, which is the number in the message.
  EXPECT_NE(world.log().Messages(engine::LogType::Error)[0].find("no UIPlan for step 1"), std::string::npos);
}

// Selecting the second plan in the list shows that the key is really read; a panel that took the
// first plan would show a instead.
TEST_F(ManualPanelTest, PlansKeyedByAnotherFieldSelectTheirStep) {
  engine::GameObject& a = Make("A");
  engine::GameObject& b = Make("B");
  auto& panel = Make("Panel").AddComponent<NamedPanel>();
  panel.uiPlans = {{.stepName_Other = Step::Second, .sceneObjects = {a}}, {.stepName_Other = Step::Third, .sceneObjects = {b}}};
  panel.SetStep(Step::Third);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
}

}  // namespace
