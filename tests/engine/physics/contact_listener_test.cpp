// Which behaviours hear contacts, and that pairs nobody listens to are not tracked at all.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/physics_world_impl.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Busy every frame, deaf to contacts.
class Quiet : public MonoBehaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Hears contacts through an override AddComponent cannot see.
class Secretive : public MonoBehaviour {
 public:
  int enters = 0;

 private:
  // Private, so code outside the class cannot name it, yet a call through the base class still
  // lands here. Such a type has to be counted as a listener.
  void OnCollisionEnter(const Collision&) override { ++enters; }
};

class TriggerExitOnly : public MonoBehaviour {
 public:
  // An empty body is enough: declaring the override makes the type a receiver, whatever the
  // callback does.
  void OnTriggerExit(Collider&) override {}
};

// Inherits its callbacks without declaring any of its own.
class DerivedRecorder : public ContactRecorder {};

struct HookCase {
  const char* name;
  // Returns the common base, so that behaviours and plain colliders fit in one table.
  std::function<Component&(GameObject&)> add;
  bool receives;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class ContactListenerHookTest : public PhysicsTest, public ::testing::WithParamInterface<HookCase> {};

// Checks the flag on the component and the count on its object together. Nothing is stepped: both
// must be right as soon as the component is added.
TEST_P(ContactListenerHookTest, AddComponentTellsWhetherTheTypeHearsContacts) {
  GameObject& object = scene().CreateObject("Object");
  Component& component = GetParam().add(object);
  EXPECT_EQ(component.receivesContacts(), GetParam().receives);
  EXPECT_EQ(object.contactReceiverCount(), GetParam().receives ? 1 : 0);
  // Destroying the component must take it off the count again, or the object would seem to have a
  // listener for good.
  DestroyImmediate(&component);
  EXPECT_EQ(object.contactReceiverCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ContactListenerHookTest,
    ::testing::Values(
        HookCase{"UpdateOnlyBehaviour", [](GameObject& o) -> Component& { return o.AddComponent<Quiet>(); }, false},
        HookCase{"PlainMonoBehaviour", [](GameObject& o) -> Component& { return o.AddComponent<MonoBehaviour>(); },
                 false},
        HookCase{"Collider", [](GameObject& o) -> Component& { return o.AddComponent<BoxCollider>(); }, false},
        HookCase{"AllCallbacks", [](GameObject& o) -> Component& { return o.AddComponent<ContactRecorder>(); }, true},
        HookCase{"OneTriggerCallback", [](GameObject& o) -> Component& { return o.AddComponent<TriggerExitOnly>(); },
                 true},
        HookCase{"InheritedCallbacks", [](GameObject& o) -> Component& { return o.AddComponent<DerivedRecorder>(); },
                 true},
        HookCase{"PrivateOverride", [](GameObject& o) -> Component& { return o.AddComponent<Secretive>(); }, true}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

using Events = std::vector<std::string>;

// A row gives the number of tracked pairs before and after the change, and what each recorder has
// heard by the end.
struct MidContactCase {
  const char* name;
  bool groundListens;
  // May be null when a row needs no preparation; the change below is called without a check, so a
  // row has to supply one.
  std::function<void(GameObject& ball)> setup;   // before the ball lands
  std::function<void(GameObject& ball)> change;  // while it rests on the ground
  std::size_t trackedBefore;                     // pairs kept while resting, before the change
  std::size_t trackedAfter;
  Events ballHears;  // by the ball's recorder, if it has one at the end
  Events groundHears;
};

void PrintTo(const MidContactCase& c, std::ostream* os) { *os << c.name; }

class ContactListenerChangeTest : public PhysicsTest, public ::testing::WithParamInterface<MidContactCase> {};

// A ball lands on the ground, its behaviours change while it rests there, then it is lifted
// off: who hears the landing and the parting.
TEST_P(ContactListenerChangeTest, ContactsReachTheListenersPresentAtEachStep) {
  const MidContactCase& c = GetParam();
  BoxCollider& ground = Ground();
  // Present in all cases, so that a behaviour without contact callbacks on the ground is shown not
  // to get the pair tracked.
  ground.gameObject().AddComponent<Quiet>();
  ContactRecorder* groundLog = c.groundListens ? &ground.gameObject().AddComponent<ContactRecorder>() : nullptr;
  SphereCollider& ball = Sphere("Ball", Vector3(0, 1.5f, 0), 0.5f);
  ball.gameObject().AddComponent<Rigidbody>();
  if (c.setup) c.setup(ball.gameObject());

  world.Seconds(1.5);
  EXPECT_EQ(physics.impl().trackedPairCount(), c.trackedBefore);
  c.change(ball.gameObject());
  // A short run that lets the physics steps pick up the new set of listeners while the ball is
  // still resting.
  world.Seconds(0.1);
  EXPECT_EQ(physics.impl().trackedPairCount(), c.trackedAfter);
  // Lifting the ball clear of the ground ends the contact, which gives the exit events and brings
  // the tracked count to zero.
  ball.transform().SetPosition(Vector3(0, 5, 0));
  world.Frame();

  // Looked up at the end because the change may have added or destroyed the recorder; a pointer
  // taken earlier could dangle. Without a recorder the expected list is empty.
  auto* ballLog = ball.gameObject().GetComponent<ContactRecorder>();
  EXPECT_EQ(ballLog != nullptr ? WithoutStays(ballLog->events) : Events{}, c.ballHears);
  EXPECT_EQ(groundLog != nullptr ? WithoutStays(groundLog->events) : Events{}, c.groundHears);
  EXPECT_EQ(physics.impl().trackedPairCount(), 0u);
  EXPECT_TRUE(world.log().Messages(LogType::Error).empty());
}

void AddRecorder(GameObject& ball) { ball.AddComponent<ContactRecorder>(); }
// Needs a recorder on the ball, so it goes with rows whose setup adds one.
void DestroyRecorder(GameObject& ball) { DestroyImmediate(ball.GetComponent<ContactRecorder>()); }

// Also expected when the first listener joins in mid-contact: tracking starts then, and the pair
// counts as new.
const Events kLanded{"CollisionEnter:Ground", "CollisionExit:Ground"};
const Events kGroundLanded{"CollisionEnter:Ball", "CollisionExit:Ball"};

// Tracking belongs to the pair, not to a listener. If the ground already listens, a recorder added
// to the ball finds the pair known, 1 before and after, and hears just the exit. If nobody
// listened, the count goes from 0 to 1 and the newcomer hears an enter. When the last listener
// goes, the count drops from 1 to 0 and no exit is sent.
INSTANTIATE_TEST_SUITE_P(
    Changes, ContactListenerChangeTest,
    ::testing::Values(
        MidContactCase{"QuietBehavioursAloneAreNotTracked", false,
                       [](GameObject& ball) { ball.AddComponent<Quiet>(); },
                       [](GameObject& ball) { ball.AddComponent<Quiet>(); }, 0, 0, {}, {}},
        MidContactCase{"DisabledListenerStillHearsTheParting", true, AddRecorder,
                       [](GameObject& ball) { ball.GetComponent<ContactRecorder>()->SetEnabled(false); }, 1, 1,
                       kLanded, kGroundLanded},
        MidContactCase{"FirstListenerAddedMidContactHearsAnEnter", false, nullptr, AddRecorder, 0, 1, kLanded, {}},
        MidContactCase{"FirstListenerBesideAQuietBehaviourHearsAnEnter", false,
                       [](GameObject& ball) { ball.AddComponent<Quiet>(); }, AddRecorder, 0, 1, kLanded, {}},
        MidContactCase{"ListenerJoiningAPairHeardByTheOtherSideGetsNoEnter", true, nullptr, AddRecorder, 1, 1,
                       {"CollisionExit:Ground"}, kGroundLanded},
        MidContactCase{"OtherSideStillHearsThePartingWhenAListenerGoes", true, AddRecorder, DestroyRecorder, 1, 1, {},
                       kGroundLanded},
        MidContactCase{"LastListenerGoingEndsThePairQuietly", false, AddRecorder, DestroyRecorder, 1, 0, {}, {}},
        MidContactCase{"QuietBehaviourComingAndGoingLeavesTheListenerAlone", false, AddRecorder,
                       [](GameObject& ball) { DestroyImmediate(&ball.AddComponent<Quiet>()); }, 1, 1, kLanded, {}}),
    [](const ::testing::TestParamInfo<MidContactCase>& info) { return std::string(info.param.name); });

// Takes the private override through a real landing, where the hook table checks only the flag and
// the count.
TEST_F(PhysicsTest, AnOverrideHiddenFromAddComponentStillHearsContacts) {
  Ground();
  SphereCollider& ball = Sphere("Ball", Vector3(0, 1.5f, 0), 0.5f);
  ball.gameObject().AddComponent<Rigidbody>();
  // The sole contact listener in this scene, so the pair is tracked on its account alone.
  auto& secretive = ball.gameObject().AddComponent<Secretive>();

  world.Seconds(1.5);
  // Exactly one: resting on the ground must not repeat the enter.
  EXPECT_EQ(secretive.enters, 1);
}

// The body's object hears contacts of colliders on its children, so a listener there keeps
// the child's pair tracked.
TEST_F(PhysicsTest, AListenerOnTheBodyObjectHearsItsChildCollider) {
  Ground();
  GameObject& body = Object("Body", Vector3(0, 1.5f, 0));
  // The body's object has no collider; the only one that can land is on the child.
  body.AddComponent<Rigidbody>();
  auto& bodyLog = body.AddComponent<ContactRecorder>();
  Object("Wheel", Vector3(0, 1.5f, 0), &body.transform()).AddComponent<SphereCollider>().SetRadius(0.5f);

  world.Seconds(1.5);
  EXPECT_EQ(WithoutStays(bodyLog.events), Events{"CollisionEnter:Ground"});
  // The child itself has no listener, so this count shows that the search for listeners includes
  // the object of the attached body.
  EXPECT_EQ(physics.impl().trackedPairCount(), 1u);
}

}  // namespace
}  // namespace physics_test
