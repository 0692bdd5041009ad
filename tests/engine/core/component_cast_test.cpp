/*
 * Checks that ComponentAs gives the same answer as a real cast, both when first asked and when the
 * answer may come from memory. One test repeats a few type pairs, including a base class that lies
 * beside Component; the other puts 200 extra types on one object to exceed what can be remembered.
 * Both finish with GetComponent lookups on the same object.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/component_cast.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Not derived from Component, so reaching it from a component is a cross-cast that may change the
// address. A remembered answer has to reproduce that adjusted pointer, not just a yes or no.
class Pushable {
 public:
  virtual ~Pushable() = default;
  int pushes = 0;
};
class Crate : public MonoBehaviour {};
class HeavyCrate : public Crate, public Pushable {};
class Lamp : public MonoBehaviour {};

// Many distinct exact types, more than any one type remembers verdicts for.
template <int N>
class Numbered : public MonoBehaviour {};

class ComponentCastTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world;
  // Initialised from world, so it must stay declared after it.
  GameObject& object = world.scene().CreateObject("object");
};

}  // namespace

TEST_F(ComponentCastTest, AnswersAsTheCastWouldForEveryPairOfTypesEachTimeItIsAsked) {
  Lamp& lamp = object.AddComponent<Lamp>();
  HeavyCrate& heavy = object.AddComponent<HeavyCrate>();
  for (int ask = 0; ask < 3; ++ask) {  // the first ask decides, the later ones remember
    SCOPED_TRACE(ask);
    EXPECT_EQ(ComponentAs<Crate>(&lamp), nullptr);
    EXPECT_EQ(ComponentAs<Crate>(&heavy), static_cast<Crate*>(&heavy));
    EXPECT_EQ(ComponentAs<HeavyCrate>(&heavy), &heavy);
    EXPECT_EQ(ComponentAs<Pushable>(&heavy), static_cast<Pushable*>(&heavy));  // beside Component
    EXPECT_EQ(ComponentAs<Pushable>(&lamp), nullptr);
    EXPECT_EQ(ComponentAs<MonoBehaviour>(&lamp), &lamp);
    EXPECT_EQ(ComponentAs<Component>(&lamp), &lamp);
    EXPECT_EQ(ComponentAs<Lamp>(nullptr), nullptr);
  }
  EXPECT_EQ(object.GetComponent<Crate>(), static_cast<Crate*>(&heavy));
  EXPECT_EQ(object.GetComponent<Pushable>(), static_cast<Pushable*>(&heavy));
  // Lamp counts directly and HeavyCrate through Crate.
  EXPECT_EQ(object.GetComponents<MonoBehaviour>().size(), 2u);
}

TEST_F(ComponentCastTest, StaysRightPastTheTypesItCanRemember) {
  Crate& crate = object.AddComponent<Crate>();
  // Template arguments must be compile-time constants, so the sequence is expanded into 200
  // AddComponent calls, Numbered<0> to Numbered<199>, instead of a loop.
  [this]<int... N>(std::integer_sequence<int, N...>) {
    (object.AddComponent<Numbered<N>>(), ...);
  }(std::make_integer_sequence<int, 200>{});
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* component = object.componentAt(i);
    EXPECT_EQ(ComponentAs<Crate>(component) != nullptr, component == &crate) << i;
    // dynamic_cast serves as the reference answer. Numbered<199> is added last, after 199 sibling
    // types.
    EXPECT_EQ(ComponentAs<Numbered<199>>(component), dynamic_cast<Numbered<199>*>(component)) << i;
  }
  EXPECT_EQ(object.GetComponent<Crate>(), &crate);
  EXPECT_NE(object.GetComponent<Numbered<150>>(), nullptr);
}
