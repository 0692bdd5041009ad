// The shared helpers: layers, random draws, showing and hiding.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/common/scene_name.h"
#include "game/common/stage_name.h"
#include "game/common/static_method.h"
#include "game/ui/widgets/simple_anim.h"
#include "game/ui/widgets/simple_anim_parent.h"
#include "tests/support/test_world.h"

namespace marudo {
namespace {

TEST(StaticMethodTest, ToLayerIsTheHighestSetBitOr31ForNoBits) {
  struct Case {
    std::int32_t mask;
    int layer;
  };
  // With several bits set the highest wins: (1 << 3) | (1 << 12) is 4104 and gives 12. The last
  // two masks are negative as signed numbers, yet bit 31 must still be found. An empty mask gives
  // 31 as well, so a result of 31 alone does not prove that bit was set.
  for (const Case c : {Case{1 << 8, 8}, Case{1, 0}, Case{(1 << 3) | (1 << 12), 12}, Case{1 << 30, 30}, Case{0, 31},
                       Case{-1, 31}, Case{static_cast<std::int32_t>(0x80000000u), 31}}) {
    EXPECT_EQ(StaticMethod::ToLayer(engine::LayerMask(c.mask)), c.layer) << "mask " << c.mask;
  }
}

TEST(StaticMethodTest, SetLayerRecursivelyReachesEveryDescendant) {
  testsupport::TestWorld world;
  engine::GameObject& root = world.scene().CreateObject("Root");
  engine::GameObject& child = world.scene().CreateObject("Child", &root.transform());
  engine::GameObject& grandChild = world.scene().CreateObject("GrandChild", &child.transform());
  // An inactive object still has to get the layer; a walk that skipped inactive objects would miss
  // this one.
  grandChild.SetActive(false);
  StaticMethod::SetLayerRecursively(root, engine::LayerMask::FromLayer(9));
  for (const engine::GameObject* object : {&root, &child, &grandChild}) EXPECT_EQ(object->layer(), 9) << object->name();
}

TEST(StaticMethodTest, RandomVecComponentsAreMinusOneOrZeroAndNeverOne) {
  // A fixed seed makes the draws the same on each run, so the test cannot fail by chance.
  engine::Random::InitState(7);
  std::set<float> seen;
  for (int i = 0; i < 3000; ++i) {
    const engine::Vector3 v = StaticMethod::RandomVec();
    for (float component : {v.x, v.y, v.z}) seen.insert(component);
  }
  // The set reduces 9000 drawn components to their distinct values. Equality asks for two things:
  // nothing but -1 and 0 was drawn, and both of them did turn up.
  EXPECT_EQ(seen, (std::set<float>{-1.0f, 0.0f}));
}

TEST(StaticMethodTest, RandomPossibilityFollowsItsShare) {
  engine::Random::InitState(3);
  int hits = 0;
  for (int i = 0; i < 10000; ++i) hits += StaticMethod::RandomPossibility(0.2f) ? 1 : 0;
  // 2000 hits are expected and 1800 to 2200 accepted. The standard deviation is about 40 hits, so
  // the band is five deviations wide on each side.
  EXPECT_NEAR(hits / 10000.0, 0.2, 0.02);
  // A share of zero must never hit, so here no tolerance is allowed.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(StaticMethod::RandomPossibility(0.0f));
}

TEST(StaticMethodTest, RandomQuaternionUsesWholeDegrees) {
  engine::Random::InitState(11);
  for (int i = 0; i < 50; ++i) {
    const engine::Vector3 euler = StaticMethod::RandomQuaternion().eulerAngles();
    for (float degrees : {euler.x, euler.y, euler.z}) {
      // Brings angles from -360 upwards into the range from 0 to 360: -30 becomes 330, and 390
      // becomes 30.
      const float wrapped = std::fmod(degrees + 360.0f, 360.0f);
      // The angles have been through a quaternion and back, so they are only nearly whole. A value
      // just below the wrap also passes: 359.99 rounds to 360 and is 0.01 away.
      EXPECT_NEAR(wrapped, std::round(wrapped), 0.02f);
    }
  }
}

TEST(StaticMethodTest, EnumCountKnowsEachGameEnumeration) {
  // These counts are written by hand and must be changed together with the enumerations.
  EXPECT_EQ(StaticMethod::EnumCount<SceneName>(), 15);
  EXPECT_EQ(StaticMethod::EnumCount<StageName>(), 9);
}

// One object for each way of showing: plain activation, a SimpleAnim, an Animator with the
// Param_On parameter, and a SimpleAnimParent. The last also carries a SimpleAnim of its own, so
// the parent has to win over it for the child to follow.
TEST(StaticMethodTest, CustomSetActivePrefersTheParentThenTheAnimThenTheAnimatorThenActivation) {
  testsupport::TestWorld world;
  engine::Scene& scene = world.scene();

  engine::GameObject& plain = scene.CreateObject("Plain");
  engine::GameObject& animated = scene.CreateObject("Animated");
  auto& anim = animated.AddComponent<SimpleAnim>();
  engine::GameObject& withAnimator = scene.CreateObject("WithAnimator");
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Param_On", engine::AnimatorControllerParameterType::Bool);
  auto& animator = withAnimator.AddComponent<engine::Animator>();
  animator.SetRuntimeAnimatorController(controller);
  engine::GameObject& parentObject = scene.CreateObject("Parent");
  parentObject.AddComponent<SimpleAnimParent>();
  auto& ownAnim = parentObject.AddComponent<SimpleAnim>();
  auto& childAnim = scene.CreateObject("Child", &parentObject.transform()).AddComponent<SimpleAnim>();
  // Lets the new components live through a frame before any of them is switched.
  world.Frame();

  // Showing comes first, so the hiding pass has to undo a state that was really set. A call that
  // did nothing would fail one of the two passes.
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "show" : "hide");
    for (engine::GameObject* object : {&plain, &animated, &withAnimator, &parentObject}) {
      StaticMethod::CustomSetActive(object, shown);
    }
    world.Frame();
    EXPECT_EQ(plain.activeSelf(), shown);
    EXPECT_TRUE(animated.activeSelf()) << "an animated element stays active and animates";
    EXPECT_EQ(anim.isOn, shown);
    EXPECT_TRUE(withAnimator.activeSelf());
    EXPECT_EQ(animator.GetBool("Param_On"), shown);
    EXPECT_TRUE(parentObject.activeSelf());
    EXPECT_EQ(ownAnim.isOn, shown) << "the subtree walk includes the parent's own element";
    EXPECT_EQ(childAnim.isOn, shown);
  }
  // The cast gives the null its pointer type. Nothing is checked afterwards; the call passes by
  // returning.
  StaticMethod::CustomSetActive(static_cast<engine::GameObject*>(nullptr), true);
}

TEST(StaticMethodTest, DestroyAllChildrenRemovesThemAtTheEndOfTheFrame) {
  testsupport::TestWorld world;
  engine::GameObject& root = world.scene().CreateObject("Root");
  std::vector<engine::Ref<engine::GameObject>> children;
  // A Ref turns false once its object is destroyed, so it can still be asked after the frame,
  // where a plain pointer would dangle.
  for (int i = 0; i < 3; ++i) children.emplace_back(world.scene().CreateObject("Child", &root.transform()));
  StaticMethod::DestroyAllChildren(&root.transform());
  // The children go at the end of the frame, so the checks have to wait for a full one.
  world.Frame();
  for (const auto& child : children) EXPECT_FALSE(child);
  EXPECT_EQ(root.transform().childCount(), 0);
  EXPECT_TRUE(root.IsAlive());
}

}  // namespace
}  // namespace marudo
