/*
 * Runs small scenes and compares the contact callbacks that recorders on the objects hear with the
 * expected lists. A falling ball covers the solid case: enter, stay, silence while asleep, and
 * exit. A kinematic mover covers triggers, and a behaviour that destroys its contact partner
 * covers changes to the scene during callbacks. Recorders are attached before the world is
 * stepped, and stay events are filtered out where only the order of enter and exit matters.
 */
#include <algorithm>
#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, CollisionCallbacksReachBothObjectsOnceEachWayWithContactsFacingThem) {
  BoxCollider& ground = Ground();
  auto& groundLog = ground.gameObject().AddComponent<ContactRecorder>();
  SphereCollider& ball = Sphere("Ball", Vector3(0, 1.5f, 0), 0.5f);
  ball.gameObject().AddComponent<Rigidbody>();
  auto& ballLog = ball.gameObject().AddComponent<ContactRecorder>();

  world.Seconds(1.5);
  EXPECT_EQ(WithoutStays(ballLog.events), std::vector<std::string>{"CollisionEnter:Ground"});
  EXPECT_EQ(WithoutStays(groundLog.events), std::vector<std::string>{"CollisionEnter:Ball"});
  // The ball needs about half a second to fall, which leaves roughly a second of contact; 30 is a
  // loose lower bound, not an exact step count.
  EXPECT_GT(ballLog.Count("CollisionStay:Ground"), 30);

  const Collision& hit = ballLog.collisions.front();
  EXPECT_EQ(hit.collider(), &ground);
  // The ground has no Rigidbody, so the ball sees a null body here while the ground sees the
  // ball's.
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.gameObject(), &ground.gameObject());
  ASSERT_GT(hit.contactCount(), 0);
  // The normal points towards the object that receives the callback: up for the ball, and down for
  // the ground further below.
  EXPECT_LT(Vector3::Distance(hit.GetContact(0).normal, Vector3::up), 0.01f);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.02f);
  EXPECT_EQ(hit.GetContact(0).thisCollider, &ball);
  EXPECT_EQ(hit.GetContact(0).otherCollider, &ground);
  // This is the speed from before the impact was resolved. Falling 1 m under normal gravity gives
  // about 4.4 m/s, well past the limit of 3.
  EXPECT_LT(hit.relativeVelocity().y, -3.0f);
  EXPECT_GT(hit.impulse().y, 0.0f);
  // Valid indices end at the count minus one, so the count itself must throw.
  EXPECT_THROW(hit.GetContact(hit.contactCount()), std::out_of_range);
  const Collision& seenByGround = groundLog.collisions.front();
  EXPECT_EQ(seenByGround.rigidbody(), ball.attachedRigidbody());
  EXPECT_LT(Vector3::Distance(seenByGround.GetContact(0).normal, Vector3::down), 0.01f);

  // Asleep, the resting contact goes quiet; moving the ball away ends it.
  world.Seconds(3);
  // A precondition for the silence check: an awake ball would go on receiving stay events.
  ASSERT_TRUE(ball.attachedRigidbody()->IsSleeping());
  const std::size_t quiet = ballLog.events.size();
  world.Seconds(0.5);
  EXPECT_EQ(ballLog.events.size(), quiet);

  // Moving the transform of a sleeping ball must still end the contact, and within a single frame.
  ball.transform().SetPosition(Vector3(0, 5, 0));
  world.Frame();
  EXPECT_EQ(WithoutStays(ballLog.events), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground"}));
  EXPECT_EQ(WithoutStays(groundLog.events), (std::vector<std::string>{"CollisionEnter:Ball", "CollisionExit:Ball"}));
}

struct TriggerCase {
  const char* name;
  bool zoneIsTrigger;  // else the mover carries a trigger sensor on a child object
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// A kinematic mover slides through a zone: once through a static trigger zone, once with
// a trigger sensor riding on it through a solid zone. Both objects hear of it, the mover on
// the body's object too.
TEST_P(TriggerTest, TriggerCallbacksFireOnEnterWhileInsideAndOnExit) {
  BoxCollider& zone = Box("Zone", Vector3(0, 0, 5), Vector3(2, 2, 2));
  zone.SetIsTrigger(GetParam().zoneIsTrigger);
  auto& zoneLog = zone.gameObject().AddComponent<ContactRecorder>();
  GameObject& mover = Object("Mover", Vector3::zero);
  auto& body = mover.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  auto& moverLog = mover.AddComponent<ContactRecorder>();
  // The zone is told the name of the object that holds the collider, which differs from the body's
  // object in the sensor case.
  std::string moverName = "Mover";
  if (GetParam().zoneIsTrigger) {
    mover.AddComponent<SphereCollider>().SetRadius(0.25f);
  } else {
    // The child has no Rigidbody of its own, so its contacts belong to the mover's body and reach
    // the recorder on the parent.
    auto& sensor = Object("Sensor", Vector3::zero, &mover.transform()).AddComponent<SphereCollider>();
    sensor.SetRadius(0.25f);
    sensor.SetIsTrigger(true);
    moverName = "Sensor";
  }

  // Forty steps of 0.25 carry the mover from z = 0 to z = 10, right through the zone, which spans
  // 4 to 6.
  for (int frame = 0; frame < 40; ++frame) {
    mover.transform().Translate(Vector3(0, 0, 0.25f));
    world.Frame();
  }

  EXPECT_EQ(WithoutStays(zoneLog.events),
            (std::vector<std::string>{"TriggerEnter:" + moverName, "TriggerExit:" + moverName}));
  EXPECT_EQ(WithoutStays(moverLog.events), (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
  // Touching or overlapping while 3.75 ≤ z ≤ 6.25: eleven steps of 25 cm, the first the entry.
  EXPECT_EQ(zoneLog.Count("TriggerStay:" + moverName), 10);
  // A trigger on either side must turn the whole pair into trigger events, so no name may start
  // with "Collision".
  EXPECT_TRUE(std::none_of(moverLog.events.begin(), moverLog.events.end(),
                           [](const std::string& e) { return e.rfind("Collision", 0) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Riders, TriggerTest,
                         ::testing::Values(TriggerCase{"StaticTriggerZone", true},
                                           TriggerCase{"SensorRidingTheBody", false}),
                         [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// Destroys whatever it touches, at once.
class Crusher : public MonoBehaviour {
 public:
  // The partner is destroyed while the callbacks are still being delivered, not at the end of the
  // frame.
  void OnCollisionEnter(const Collision& collision) override { DestroyImmediate(collision.gameObject()); }
};

TEST_F(PhysicsTest, CallbacksSurviveObjectsDestroyedInsideThem) {
  BoxCollider& ground = Ground();
  ground.gameObject().AddComponent<ContactRecorder>();
  SphereCollider& ball = Sphere("Ball", Vector3(0, 1, 0), 0.5f);
  ball.gameObject().AddComponent<Rigidbody>();
  ball.gameObject().AddComponent<Crusher>();
  // Added after the Crusher. Its log must stay empty, because the ground is already gone when an
  // enter could be passed on to it.
  auto& ballLog = ball.gameObject().AddComponent<ContactRecorder>();

  world.Seconds(1.5);

  EXPECT_EQ(scene().Find("Ground"), nullptr);
  EXPECT_TRUE(ballLog.events.empty());
  // The ball went on falling, so the destroyed ground no longer holds it up in the simulation
  // either.
  EXPECT_LT(ball.transform().position().y, -3.0f);
  EXPECT_TRUE(world.log().Messages(LogType::Error).empty());
}

}  // namespace
}  // namespace physics_test
