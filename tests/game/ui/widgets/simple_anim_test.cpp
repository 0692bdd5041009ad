/*
 * Plays show, hide, one-shot and looping animations on UI elements in the 60 fps test world and
 * checks scale, alpha, position and touchability after a chosen number of frames. Most tests build
 * an element, request a state with SetAnim and step the world, so an expected value is the frames
 * run divided by the frames the curve lasts. The builder leaves the newest image and button in the
 * fixture, where the assertions read them. The last test drives a whole subtree through
 * SimpleAnimParent instead of calling SetAnim on one element.
 */
#include "game/ui/widgets/simple_anim.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/simple_anim_parent.h"
#include "tests/game/ui/ui_test_fixture.h"

namespace marudo {
namespace {

using Situation = AnimCurv_SituationEnum;
using Thing = AnimCurv_ControlThingEnum;

class SimpleAnimTest : public gameuitest::GameUiTest {
 protected:
  // An image button that grows and fades in on show.
  SimpleAnim& MakeAnimatedButton(std::vector<AnimCurvPlan> plans, engine::Transform* parent = nullptr) {
    // The plans are assigned inside the callback because after MakeUi returns Awake may already
    // have run without them. The callback runs once, so moving the plans out of the parameter is
    // fine.
    engine::GameObject& object = MakeUi("Button", parent, {200.0f, 100.0f}, [&](engine::GameObject& go) {
      image = &go.AddComponent<engine::Image>();
      button = &go.AddComponent<engine::Button>();
      go.AddComponent<SimpleAnim>().animCurvPlans = std::move(plans);
    });
    return *object.GetComponent<SimpleAnim>();
  }

  float Scale(const SimpleAnim& anim) const { return anim.transform().localScale().x; }

  // Both pointers follow the latest MakeAnimatedButton call, so a test with several buttons must
  // read them before building the next one.
  engine::Image* image = nullptr;
  engine::Button* button = nullptr;
};

// Speed 0 in the data plays a curve in 1/3 s (20 frames at 60 fps).
struct SpeedCase {
  float dataSpeed;
  // Frames until a linear curve from 0 to 1 stands at 0.5. At speed 1.5 one frame adds 1.5 / 60 =
  // 1/40, so half takes 20 frames; at speed 0 it takes 10 of 20.
  int framesToHalf;
};

TEST_F(SimpleAnimTest, StartsHiddenThenShowsAndHidesAlongItsCurvesAtTheDataSpeed) {
  for (SpeedCase speedCase : {SpeedCase{0.0f, 10}, SpeedCase{1.5f, 20}}) {
    SCOPED_TRACE(speedCase.dataSpeed);
    SimpleAnim& anim = MakeAnimatedButton(ScaleAndFadePlans(speedCase.dataSpeed));
    // No frame has run and nothing was requested yet, so the hidden state must come from building
    // the element.
    EXPECT_FLOAT_EQ(Scale(anim), 0.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(image->raycastTarget);

    anim.SetAnim(true, false);
    world.Frames(speedCase.framesToHalf);
    EXPECT_NEAR(Scale(anim), 0.5f, 1e-3f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    EXPECT_TRUE(anim.isAnimChanging);
    EXPECT_FALSE(image->raycastTarget);

    // The second half plus two spare frames takes the animation past its end, where the values
    // must equal the curve's end exactly and touches are let in.
    world.Frames(speedCase.framesToHalf + 2);
    EXPECT_FLOAT_EQ(Scale(anim), 1.0f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FALSE(anim.isAnimChanging);
    EXPECT_TRUE(image->raycastTarget);

    anim.SetAnim(false, false);
    // Touches are cut off by the request itself, before the first hide frame.
    EXPECT_FALSE(image->raycastTarget);
    world.Frames(speedCase.framesToHalf);
    EXPECT_NEAR(Scale(anim), 0.5f, 1e-3f);
    world.Frames(speedCase.framesToHalf + 2);
    EXPECT_FLOAT_EQ(Scale(anim), 0.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(image->raycastTarget);
    // Removes this pass's button at once, so the next pass starts without it.
    engine::DestroyImmediate(&anim.gameObject());
  }
}

TEST_F(SimpleAnimTest, AButtonUnderItIsTouchableOnlyOnceTheShowEnds) {
  AddEventSystem();
  // Fading only: a transparent graphic is still hit, so only the gating keeps the press out.
  SimpleAnim& anim = MakeAnimatedButton({Plan(Situation::On, {Curve(Thing::Alpha, 0.0f, 1.0f)}),
                                         Plan(Situation::Off, {Curve(Thing::Alpha, 1.0f, 0.0f)})});
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  auto tapCentre = [&] {
    // The element is centred, so the middle of the 1000 × 2000 screen hits it.
    world.script().Tap({500.0f, 1000.0f});
    world.Frames(3);
  };

  tapCentre();
  EXPECT_EQ(clicks, 0) << "hidden";
  anim.SetAnim(true, false);
  // These five frames and the three after the tap make 8 of the show's 20, so the whole tap falls
  // inside the animation.
  world.Frames(5);
  tapCentre();
  EXPECT_EQ(clicks, 0) << "while showing";
  world.Frames(20);
  tapCentre();
  // This click also proves that presses reach the button at all; without it the two zeros above
  // could come from broken input.
  EXPECT_EQ(clicks, 1) << "shown";
}

TEST_F(SimpleAnimTest, ARepeatedShowIsIgnoredButAnOnlyOnPulseReplays) {
  SimpleAnim& toggled = MakeAnimatedButton(ScaleAndFadePlans());
  toggled.SetAnim(true, false);
  world.Frames(25);
  toggled.SetAnim(true, false);
  // A restart would have put the scale back to 0 and raised isAnimChanging.
  EXPECT_FALSE(toggled.isAnimChanging);
  EXPECT_FLOAT_EQ(Scale(toggled), 1.0f);

  // An On plan without an Off plan is what makes IsOnlyOnAnim true.
  SimpleAnim& pulse = MakeAnimatedButton({Plan(Situation::On, {Curve(Thing::LocalScale, 0.0f, 1.0f)})});
  ASSERT_TRUE(pulse.IsOnlyOnAnim());
  pulse.SetAnim(true, false);
  world.Frames(25);
  EXPECT_FLOAT_EQ(Scale(pulse), 1.0f);
  EXPECT_FALSE(pulse.isOn) << "a pulse falls back so the next show replays it";
  pulse.SetAnim(true, false);
  // The curve's first value is applied within SetAnim, with no frame in between.
  EXPECT_FLOAT_EQ(Scale(pulse), 0.0f);
  world.Frames(10);
  EXPECT_NEAR(Scale(pulse), 0.5f, 1e-3f);
}

TEST_F(SimpleAnimTest, AHideDuringAShowPlaysTheWholeHideFromItsStart) {
  SimpleAnim& anim = MakeAnimatedButton(ScaleAndFadePlans());
  anim.SetAnim(true, false);
  world.Frames(5);
  ASSERT_NEAR(Scale(anim), 0.25f, 1e-3f);
  anim.SetAnim(false, false);
  // The hide does not continue from the 0.25 reached so far: the scale jumps to the hide curve's
  // start, 1, and five steps of 1/20 bring it to 0.75.
  EXPECT_FLOAT_EQ(Scale(anim), 1.0f);
  world.Frames(5);
  EXPECT_NEAR(Scale(anim), 0.75f, 1e-3f);
}

TEST_F(SimpleAnimTest, AnInactiveElementIgnoresRequests) {
  SimpleAnim& anim = MakeAnimatedButton(ScaleAndFadePlans());
  anim.gameObject().SetActive(false);
  anim.SetAnim(true, false);
  // The ignored request leaves isOn unchanged, so the same request still counts as a change once
  // the element is active again.
  EXPECT_FALSE(anim.isOn);
  anim.gameObject().SetActive(true);
  anim.SetAnim(true, false);
  EXPECT_TRUE(anim.isOn);
  EXPECT_TRUE(anim.isAnimChanging);
}

TEST_F(SimpleAnimTest, AnOnlyAfterElementLoopsFromTheSceneStart) {
  auto plan = Plan(Situation::After, {Curve(Thing::PositionX, 0.0f, 30.0f)});
  plan.useInfiniteLoop = true;
  engine::GameObject& object = MakeUi("Shine", nullptr, {30.0f, 30.0f}, [&](engine::GameObject& go) {
    go.AddComponent<engine::Image>();
    go.AddComponent<SimpleAnim>().animCurvPlans = {plan};
  });
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 0.0f);
  world.Frames(10);  // ten steps of 1/20, the first in Start
  EXPECT_NEAR(rect.anchoredPosition().x, 15.0f, 0.1f);
  world.Frames(15);
  // 25 steps of 1/20 are one and a quarter loops, which puts x near 30 × 0.25 = 7.5; the bounds
  // leave room for a frame either way.
  EXPECT_LT(rect.anchoredPosition().x, 10.0f) << "wrapped back to the start";
  EXPECT_GT(rect.anchoredPosition().x, 0.0f);
}

TEST_F(SimpleAnimTest, AMissingHidePlanIsReportedWithTheElementName) {
  MakeUi("Broken", nullptr, {10.0f, 10.0f}, [&](engine::GameObject& go) {
    go.AddComponent<SimpleAnim>().animCurvPlans = {Plan(Situation::On, {}), Plan(Situation::After, {})};
  });
  // The log is read before any frame runs, so the report must be made while the element is being
  // built.
  EXPECT_TRUE(world.log().Contains(engine::LogType::Error, "Broken이 이상"));
}

TEST_F(SimpleAnimTest, AParentSwitchesEveryActiveElementOfItsSubtreeAndIgnoresTouchesItself) {
  engine::GameObject* panel = nullptr;
  SimpleAnim* child = nullptr;
  SimpleAnim* grandchild = nullptr;
  SimpleAnim* inactive = nullptr;
  {
    // This scope spans the whole tree, including the switch-off of the inactive button, so the
    // panel is complete before the scope closes.
    engine::Scene::ConstructionScope scope(world.scene());
    panel = &MakeUi("Panel", nullptr, {1000.0f, 2000.0f}, [](engine::GameObject& go) {
      go.AddComponent<engine::Image>();
      go.AddComponent<SimpleAnimParent>();
    });
    child = &MakeAnimatedButton(ScaleAndFadePlans(), &panel->transform());
    // The holder has no SimpleAnim of its own, so reaching the grandchild shows that the walk
    // passes through plain objects.
    engine::GameObject& holder = MakeUi("Holder", &panel->transform(), {10.0f, 10.0f});
    grandchild = &MakeAnimatedButton(ScaleAndFadePlans(), &holder.transform());
    inactive = &MakeAnimatedButton(ScaleAndFadePlans(), &panel->transform());
    inactive->gameObject().SetActive(false);
  }
  EXPECT_FALSE(panel->GetComponent<engine::Image>()->raycastTarget);

  panel->GetComponent<SimpleAnimParent>()->SetAnimRecursively(true);
  EXPECT_TRUE(child->isOn);
  EXPECT_TRUE(grandchild->isOn);
  EXPECT_FALSE(inactive->isOn);

  world.Frames(25);
  panel->GetComponent<SimpleAnimParent>()->SetAnimRecursively(false);
  EXPECT_FALSE(child->isOn);
  EXPECT_FALSE(grandchild->isOn);
  world.Frames(25);
  EXPECT_FLOAT_EQ(child->transform().localScale().x, 0.0f);
  EXPECT_FLOAT_EQ(grandchild->transform().localScale().x, 0.0f);
}

}  // namespace
}  // namespace marudo
