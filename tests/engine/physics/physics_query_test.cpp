/*
 * Checks that raycasts, shape casts and overlap tests report the right colliders at the right
 * distances in one small row of objects along +z. The fixture builds that row afresh for each
 * test, and two tables of cases run on it: one compares the full list of hits of a query, the
 * other changes the scene between two raycasts and looks at the second answer. Table entries hold
 * functions rather than results, because a query can only run once the fixture's world exists.
 * Plain tests cover the details of a hit, the reuse of a caller's vector and overlaps. Expected
 * distances follow from the constructor's positions and sizes, so a change there moves the numbers
 * in both tables.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Layer indices, not masks: queries shift them, as in 1 << kFarLayer. Zone and Crate stay on the
// builders' default layer 0, so a mask can pick out the Ball or leave it out alone.
constexpr int kFarLayer = 8;
constexpr int kWallLayer = 9;

// Along +z from the origin: a trigger zone, a crate, a ball on a kinematic body (another
// layer) and a mesh wall facing back towards the origin.
class QueryTest : public PhysicsTest {
 protected:
  // Extents along z, from which the expected distances come: Zone 2.5 to 3.5, Crate 4.5 to 5.5,
  // Ball 9.5 to 10.5, Wall a flat sheet at 15. The gaps between them leave room for queries that
  // must touch nothing.
  QueryTest() {
    Box("Zone", Vector3(0, 0, 3), Vector3::one).SetIsTrigger(true);
    Box("Crate", Vector3(0, 0, 5), Vector3::one);
    SphereCollider& ball = Sphere("Ball", Vector3(0, 0, 10), 0.5f, kFarLayer);
    ballBody = &ball.gameObject().AddComponent<Rigidbody>();
    // Kinematic, so that gravity does not pull the Ball off the ray in tests that step the world.
    ballBody->SetIsKinematic(true);

    auto quad = std::make_shared<PhysicsMesh>();
    quad->vertices = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    // The uv runs from 0 to 1 across the 2 m sheet, so a hit at x = 0.2, y = 0.1 reads (0.6,
    // 0.55).
    quad->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // For corners 0, 2, 3 the edges from the first corner are (0, 2, 0) and (2, 2, 0), whose cross
    // product is (0, 0, −4): the normal points at the origin. Reversing the order would turn the
    // Wall's back to the rays.
    quad->triangles = {0, 2, 3, 0, 3, 1};  // front faces towards −z
    GameObject& wall = Object("Wall", Vector3(0, 0, 15));
    wall.SetLayer(kWallLayer);
    wall.AddComponent<MeshCollider>().SetSharedMesh(quad);
  }

  // Not owned; the scene's Ball object carries the component. Kept so tests can compare it with a
  // hit's body and move it.
  Rigidbody* ballBody = nullptr;
};

using Hits = std::vector<std::pair<std::string, float>>;

// Keeps the order of the hits, so comparing with an expected list also checks that they are sorted
// by distance. Every hit must have a collider, since its object's name is read.
Hits Describe(const std::vector<RaycastHit>& hits) {
  Hits out;
  for (const RaycastHit& hit : hits) out.emplace_back(hit.collider->gameObject().name(), hit.distance);
  return out;
}

// Turns a single-hit query into the same list form. The hit is read only when the query succeeded,
// because an unfilled one has no collider to name.
Hits First(bool found, const RaycastHit& hit) { return found ? Describe({hit}) : Hits{}; }

struct QueryCase {
  const char* name;
  // Called from the test body, after the fixture is built. The table itself is made while tests
  // are being registered, when there is no world to query.
  std::function<Hits()> query;
  Hits expected;
};

class QueryTableTest : public QueryTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryTableTest, QueryFindsTheExpectedCollidersAtTheirDistances) {
  const Hits hits = GetParam().query();
  // Stops here on a different count, which keeps the index below within both lists; the message
  // prints what was really found.
  ASSERT_EQ(hits.size(), GetParam().expected.size()) << ::testing::PrintToString(hits);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].first, GetParam().expected[i].first);
    EXPECT_NEAR(hits[i].second, GetParam().expected[i].second, 2e-3f) << hits[i].first;
  }
}

const Vector3 kOrigin = Vector3::zero;
// Its length of 2 shows that distances are in world units and not in multiples of the direction:
// the Crate is expected at 4.5, not 2.25.
const Vector3 kAhead(0, 0, 2);  // deliberately not normalised
constexpr float kNoLimit = Mathf::Infinity;
constexpr int kAll = Physics::AllLayers;
constexpr auto kGlobal = QueryTriggerInteraction::UseGlobal;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
constexpr auto kCollide = QueryTriggerInteraction::Collide;

// A single raycast along the row, for cases that differ only in range, mask, trigger handling or
// start.
Hits Ray(float maxDistance, int mask, QueryTriggerInteraction triggers, Vector3 origin = kOrigin) {
  RaycastHit hit;
  const bool found = Physics::Raycast(origin, kAhead, hit, maxDistance, mask, triggers);
  return First(found, hit);
}

// Raycast distances are to the front faces. A range of 4 ends short of the Crate at 4.5, and a
// range of 12 short of the Wall at 15. The sphere cast at height 0.85 has its underside at 0.55,
// above the Crate's top at 0.5, and clears the Ball because 0.85 exceeds the two radii, 0.5 + 0.3;
// the Wall reaches up to 1 and is still met.
INSTANTIATE_TEST_SUITE_P(
    Layout, QueryTableTest,
    ::testing::Values(
        QueryCase{"RaycastHitsTriggersByDefault", [] { return Ray(kNoLimit, kAll, kGlobal); }, {{"Zone", 2.5f}}},
        QueryCase{"RaycastCanIgnoreTriggers", [] { return Ray(kNoLimit, kAll, kIgnore); }, {{"Crate", 4.5f}}},
        QueryCase{"RaycastFollowsTheGlobalTriggerSetting",
                  [] {
                    // With the global setting off, UseGlobal passes the Zone's face at 2.5 and
                    // goes on to the Crate.
                    Physics::queriesHitTriggers = false;
                    return Ray(kNoLimit, kAll, kGlobal);
                  },
                  {{"Crate", 4.5f}}},
        QueryCase{"RaycastCollideOverridesTheGlobalSetting",
                  [] {
                    // The same setting as in the case before, but an explicit Collide wins over
                    // it, so the Zone is hit again.
                    Physics::queriesHitTriggers = false;
                    return Ray(kNoLimit, kAll, kCollide);
                  },
                  {{"Zone", 2.5f}}},
        QueryCase{"RaycastStopsAtItsMaximumDistance", [] { return Ray(4, kAll, kIgnore); }, {}},
        QueryCase{"RaycastSeesOnlyTheMaskedLayers", [] { return Ray(kNoLimit, 1 << kFarLayer, kGlobal); },
                  {{"Ball", 9.5f}}},
        QueryCase{"RaycastMissesWhatNoMaskedLayerHolds", [] { return Ray(kNoLimit, 1 << 20, kGlobal); }, {}},
        QueryCase{"RaycastStartingInsideAColliderPassesIt",
                  [] { return Ray(kNoLimit, kAll, kIgnore, Vector3(0, 0, 5)); }, {{"Ball", 4.5f}}},
        QueryCase{"RaycastAllReturnsEveryColliderByDistance",
                  [] { return Describe(Physics::RaycastAll(kOrigin, kAhead, kNoLimit, kAll, kCollide)); },
                  {{"Zone", 2.5f}, {"Crate", 4.5f}, {"Ball", 9.5f}, {"Wall", 15}}},
        QueryCase{"RaycastAllWithAMaskAndADistance",
                  [] { return Describe(Physics::RaycastAll(kOrigin, kAhead, 12, ~(1 << kFarLayer), kIgnore)); },
                  {{"Crate", 4.5f}}},
        QueryCase{"MeshIsNotHitFromBehind",
                  [] { return Describe(Physics::RaycastAll(Vector3(0, 0, 20), -kAhead, 8, kAll, kGlobal)); }, {}},
        QueryCase{"ZeroDirectionFindsNothing",
                  [] {
                    // Gathers the results of three kinds of query in one list, so the empty
                    // expectation fails if any of them finds something.
                    Hits hits = Describe(Physics::RaycastAll(kOrigin, Vector3::zero));
                    for (auto& hit : Describe(Physics::SphereCastAll(kOrigin, 0.3f, Vector3::zero))) hits.push_back(hit);
                    RaycastHit hit;
                    // Adds a fixed label instead of the collider's name; an entry of any kind is
                    // enough to fail the case.
                    if (Physics::Raycast(kOrigin, Vector3::zero, hit)) hits.emplace_back("Raycast", 0);
                    return hits;
                  },
                  {}},
        QueryCase{"SphereCastMeetsTheFirstSurface",
                  [] {
                    // The distance is how far the sphere's centre travels before its surface
                    // touches: 4.5 − 0.3 = 4.2.
                    RaycastHit hit;
                    return First(Physics::SphereCast(kOrigin, 0.3f, kAhead, hit, kNoLimit, kAll, kIgnore), hit);
                  },
                  {{"Crate", 4.2f}}},
        QueryCase{"SphereCastSkipsWhatItStartsIn",
                  [] {
                    // Starts in the middle of the Crate. The single-hit cast passes over it and
                    // meets the Ball after 9.5 − 0.3 − 5 = 4.2.
                    RaycastHit hit;
                    return First(Physics::SphereCast(Vector3(0, 0, 5), 0.3f, kAhead, hit, kNoLimit, kAll, kIgnore), hit);
                  },
                  {{"Ball", 4.2f}}},
        QueryCase{"SphereCastAllIncludesWhatItStartsInAtZero",
                  [] {
                    // The same start as the case before, but the All form does list the Crate, at
                    // distance 0. The range of 11 takes in the Wall at 15 − 0.3 − 5 = 9.7.
                    return Describe(Physics::SphereCastAll(Vector3(0, 0, 5), 0.3f, kAhead, 11, kAll, kIgnore));
                  },
                  {{"Crate", 0}, {"Ball", 4.2f}, {"Wall", 9.7f}}},
        QueryCase{"SphereCastPassesAboveWhatItMisses",
                  [] { return Describe(Physics::SphereCastAll(Vector3(0, 0.85f, 0), 0.3f, kAhead, 16, kAll, kGlobal)); },
                  {{"Wall", 14.7f}}},
        QueryCase{"BoxCastMeetsTheFirstSurface",
                  [] {
                    // The box is given by half extents, so its leading face is 0.2 ahead of the
                    // centre and touches after 4.5 − 0.2 = 4.3.
                    RaycastHit hit;
                    return First(Physics::BoxCast(kOrigin, Vector3(0.2f, 0.2f, 0.2f), kAhead, hit, Quaternion::identity,
                                                  kNoLimit, kAll, kIgnore),
                                 hit);
                  },
                  {{"Crate", 4.3f}}},
        // Upright, the box passes 2 cm above the crate; turned 45° about z it reaches 0.2·√2
        // down and meets the crate's face.
        QueryCase{"BoxCastUprightPassesAbove",
                  [] {
                    return Describe(Physics::BoxCastAll(Vector3(0, 0.72f, 0), Vector3(0.2f, 0.2f, 0.2f), kAhead,
                                                        Quaternion::identity, 6, kAll, kIgnore));
                  },
                  {}},
        QueryCase{"BoxCastUsesItsOrientation",
                  [] {
                    // 0.2·√2 is about 0.283, which puts the lowest edge at 0.437, under the
                    // Crate's top at 0.5. The range of 6 ends before the Ball, which the turned
                    // box is also low enough to touch.
                    return Describe(Physics::BoxCastAll(Vector3(0, 0.72f, 0), Vector3(0.2f, 0.2f, 0.2f), kAhead,
                                                        Quaternion::AngleAxis(45, Vector3::forward), 6, kAll, kIgnore));
                  },
                  {{"Crate", 4.3f}}},
        QueryCase{"RaycastIntoAKeptVectorReplacesWhatItHeld",
                  [] {
                    // Fills the vector from the far end first, so old entries, in another order,
                    // would show up if the next query appended to them.
                    std::vector<RaycastHit> hits = Physics::RaycastAll(Vector3(0, 0, 20), -kAhead);
                    // In the braces, the mask is followed by whether triggers count. The flag
                    // before the vector asks for the nearest hit alone; false here, so both Crate
                    // and Ball come back.
                    PhysicsWorld::Current()->Raycast(kOrigin, kAhead, 12, {kAll, false}, false, hits);
                    return Describe(hits);
                  },
                  {{"Crate", 4.5f}, {"Ball", 9.5f}}},
        QueryCase{"SphereCastIntoAKeptVectorIncludesWhatItStartsIn",
                  [] {
                    std::vector<RaycastHit> hits = Physics::RaycastAll(kOrigin, kAhead);
                    // Should give the same list as SphereCastAll from this start, with the
                    // overlapped Crate at 0.
                    PhysicsWorld::Current()->SphereCast(Vector3(0, 0, 5), 0.3f, kAhead, 11, {kAll, false}, false, hits);
                    return Describe(hits);
                  },
                  {{"Crate", 0}, {"Ball", 4.2f}, {"Wall", 9.7f}}},
        QueryCase{"BoxCastIntoAKeptVectorKeepsOnlyTheNearest",
                  [] {
                    std::vector<RaycastHit> hits = Physics::RaycastAll(kOrigin, kAhead);
                    // The flag is true here: without it the Ball and the Wall, also in the box's
                    // path, would follow the Crate.
                    PhysicsWorld::Current()->BoxCast(kOrigin, Vector3(0.2f, 0.2f, 0.2f), kAhead, Quaternion::identity,
                                                     kNoLimit, {kAll, false}, true, hits);
                    return Describe(hits);
                  },
                  {{"Crate", 4.3f}}},
        QueryCase{"AMissIntoAKeptVectorLeavesItEmpty",
                  [] {
                    std::vector<RaycastHit> hits = Physics::RaycastAll(kOrigin, kAhead);
                    // Nothing lies behind the origin, so the hits already in the vector have to be
                    // cleared even though there are none to replace them.
                    PhysicsWorld::Current()->Raycast(kOrigin, -kAhead, kNoLimit, {kAll, true}, false, hits);
                    return Describe(hits);
                  },
                  {}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// What a round casts every frame: once the caller's vector has grown, later queries fill the
// same storage.
TEST_F(QueryTest, AQueryRepeatedIntoAKeptVectorReusesItsStorage) {
  PhysicsWorld& physicsWorld = *PhysicsWorld::Current();
  std::vector<RaycastHit> hits;
  // The largest result of the test, four hits with the Zone counted, so the vector has its full
  // size before the pointer is taken.
  physicsWorld.Raycast(kOrigin, kAhead, kNoLimit, {kAll, true}, false, hits);
  ASSERT_EQ(hits.size(), 4u);
  const RaycastHit* storage = hits.data();
  for (int frame = 0; frame < 3; ++frame) {
    world.Frame();
    // From z = 4 the Zone is behind the ray and three hits remain. Going down to three and back to
    // four shows that a smaller result does not give up the storage.
    physicsWorld.Raycast(Vector3(0, 0, 4), kAhead, kNoLimit, {kAll, true}, false, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits.front().collider->gameObject().name(), "Crate");
    physicsWorld.Raycast(kOrigin, kAhead, kNoLimit, {kAll, true}, false, hits);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits.data(), storage);
  }

  std::vector<Collider*> found;
  // The box spans z from 2.8 to 5.2, touching the Zone and the Crate. The single Ball found next
  // then fits in the room for two.
  physicsWorld.OverlapBox(Vector3(0, 0, 4), Vector3(0.1f, 0.1f, 1.2f), Quaternion::identity, {kAll, true}, found);
  ASSERT_EQ(found.size(), 2u);
  Collider* const* overlapStorage = found.data();
  physicsWorld.OverlapSphere(Vector3(0, 0, 10), 0.1f, {kAll, true}, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front()->gameObject().name(), "Ball");
  EXPECT_EQ(found.data(), overlapStorage);
}

TEST_F(QueryTest, HitsCarryColliderBodyPointAndNormal) {
  // Off the axis on purpose, so that points, the Ball's normal and the uv take values a centred
  // ray could not tell from defaults.
  const std::vector<RaycastHit> hits = Physics::RaycastAll(Vector3(0.2f, 0.1f, 0), kAhead, kNoLimit, kAll, kIgnore);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, scene().Find("Crate")->GetComponent<BoxCollider>());
  // The Crate has a collider but no Rigidbody.
  EXPECT_EQ(hits[0].rigidbody, nullptr);
  EXPECT_EQ(hits[0].transform, &scene().Find("Crate")->transform());
  EXPECT_EQ(hits[0].point, Vector3(0.2f, 0.1f, 4.5f));
  EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
  EXPECT_EQ(hits[1].rigidbody, ballBody);
  EXPECT_EQ(hits[1].transform, &ballBody->transform());
  // The ray meets the Ball at about z = 9.55 rather than 9.5, so the point is checked by its
  // distance from the centre, and the normal by the direction from the centre to that point.
  EXPECT_NEAR(Vector3::Distance(hits[1].point, Vector3(0, 0, 10)), 0.5f, 1e-3f);
  EXPECT_LT(Vector3::Distance(hits[1].normal, (hits[1].point - Vector3(0, 0, 10)).normalized()), 0.01f);
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Wall");
  EXPECT_EQ(hits[2].textureCoord, Vector2(0.6f, 0.55f));
  EXPECT_GE(hits[2].triangleIndex, 0);
  // A box has no uv, so its hit keeps the zero value.
  EXPECT_EQ(hits[0].textureCoord, Vector2::zero);

  // A range of 1 leaves only the Crate the sphere starts in. With no first point of contact, such
  // a hit carries a zero point and a unit normal opposite to the cast.
  const std::vector<RaycastHit> overlapping = Physics::SphereCastAll(Vector3(0, 0, 5), 0.3f, kAhead, 1, kAll, kIgnore);
  ASSERT_EQ(overlapping.size(), 1u);
  EXPECT_EQ(overlapping[0].point, Vector3::zero);
  EXPECT_EQ(overlapping[0].normal, Vector3(0, 0, -1));
}

TEST_F(QueryTest, OverlapSphereAndBoxFindTouchingColliders) {
  auto names = [](const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* collider : colliders) out.push_back(collider->gameObject().name());
    // Sorted so that the comparison does not depend on the order in which overlaps are reported.
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;
  // Reaches z from 3.4 to 4.6, just over both the Zone's end at 3.5 and the Crate's start at 4.5.
  // A radius of 0.4, further down, stays inside the gap.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 4), 0.6f)), (Names{"Crate", "Zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 4), 0.6f, kAll, kIgnore)), (Names{"Crate"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 4), 0.4f)), Names{});
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 10), 0.1f, 1 << kFarLayer)), (Names{"Ball"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 10), 0.1f, ~(1 << kFarLayer))), Names{});
  EXPECT_EQ(names(Physics::OverlapBox(Vector3(0, 0, 4), Vector3(0.1f, 0.1f, 1.2f))), (Names{"Crate", "Zone"}));
  // Turned 90° about y, the long side lies along x and the box covers only z from 3.9 to 4.1,
  // between the two.
  EXPECT_EQ(names(Physics::OverlapBox(Vector3(0, 0, 4), Vector3(0.1f, 0.1f, 1.2f), Quaternion::AngleAxis(90, Vector3::up))),
            Names{});
}

// No frame runs between the changes and the raycasts, so the queries themselves must pick up
// moves, resizes and switching off.
TEST_F(QueryTest, QueriesSeeCollidersMovedOrChangedThisFrame) {
  GameObject& crate = *scene().Find("Crate");
  crate.transform().SetPosition(Vector3(0, 0, 7));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, hit, kNoLimit, kAll, kIgnore));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  // Growing to a depth of 3 about the centre at 7 brings the front face to 7 − 1.5 = 5.5.
  crate.GetComponent<BoxCollider>()->SetSize(Vector3(1, 1, 3));
  ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, hit, kNoLimit, kAll, kIgnore));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

  ballBody->transform().SetPosition(Vector3(0, 0, 2));
  ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, hit, kNoLimit, kAll, kIgnore));
  EXPECT_EQ(hit.rigidbody, ballBody);

  // Two ways of leaving the queries: the Crate's component is disabled, the Ball's whole object
  // deactivated. With the Zone ignored, only the Wall is left.
  crate.GetComponent<BoxCollider>()->SetEnabled(false);
  ballBody->gameObject().SetActive(false);
  ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, hit, kNoLimit, kAll, kIgnore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

struct FreshnessCase {
  const char* name;
  // Takes the fixture so that a case can reach its public builders, scene and world. A failed
  // ASSERT in a change leaves that function only, not the test that called it.
  std::function<void(QueryTest&)> change;  // made after a first query, before the second
  int layerMask;
  const char* firstHit;
  float distance;
};

class QueryFreshnessTest : public QueryTest, public ::testing::WithParamInterface<FreshnessCase> {};

// Queries skip the scene walk when nothing moved since the last one; whatever did move,
// by the game or by the step, is seen by the very next query.
TEST_P(QueryFreshnessTest, TheQueryAfterAChangeSeesIt) {
  RaycastHit hit;
  // Brings the queries up to date with the untouched scene, so that the change comes after a state
  // they could wrongly go on using.
  ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, hit, kNoLimit, GetParam().layerMask, kIgnore));
  GetParam().change(*this);
  ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, hit, kNoLimit, GetParam().layerMask, kIgnore));
  EXPECT_EQ(hit.collider->gameObject().name(), GetParam().firstHit);
  EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, QueryFreshnessTest,
    ::testing::Values(
        FreshnessCase{"CrateMovedToAnIgnoredLayer",
                      [](QueryTest& t) { t.scene().Find("Crate")->SetLayer(kFarLayer); }, ~(1 << kFarLayer), "Wall", 15},
        FreshnessCase{"ChildColliderSwungIntoTheRayByItsArm",
                      [](QueryTest& t) {
                        // Only the Arm, between body and collider, is moved: neither the Holder's
                        // nor the Tip's own local position changes. The Tip sits 2 m ahead of the
                        // Arm, so an Arm at (0, 0, 1) puts it at z = 3 with its front at 2.5.
                        GameObject& holder = t.Object("Holder", Vector3(3, 0, 1));
                        holder.AddComponent<Rigidbody>().SetIsKinematic(true);
                        GameObject& arm = t.Object("Arm", Vector3(3, 0, 1), &holder.transform());
                        t.Object("Tip", Vector3(3, 0, 3), &arm.transform()).AddComponent<SphereCollider>().SetRadius(0.5f);
                        // Makes the Tip known to the queries while it is still at x = 3, clear of
                        // the ray.
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        arm.transform().SetLocalPosition(Vector3(-3, 0, 0));
                      },
                      kAll, "Tip", 2.5f},
        FreshnessCase{"BallCarriedAcrossTheRayByTheStep",
                      [](QueryTest& t) {
                        GameObject& ball = t.Object("Flyer", Vector3(-2, 0, 1));
                        ball.AddComponent<SphereCollider>().SetRadius(0.5f);
                        auto& body = ball.AddComponent<Rigidbody>();
                        body.SetUseGravity(false);
                        // One step of 0.02 s at 100 m/s covers 2 m, from x = −2 to exactly on the
                        // ray. Gravity is off so that it stays at height 0.
                        body.SetVelocity(Vector3(100, 0, 0));
                        t.world.Frame();
                      },
                      kAll, "Flyer", 0.5f},
        FreshnessCase{"CrateMovedBetweenAStepAndTheQuery",
                      [](QueryTest& t) {
                        t.world.Frame();
                        t.scene().Find("Crate")->transform().SetPosition(Vector3(0, 0, 8));
                      },
                      kAll, "Crate", 7.5f},
        FreshnessCase{"CrateMovedAgainAfterAQuerySawItsFirstMove",
                      [](QueryTest& t) {
                        Transform& crate = t.scene().Find("Crate")->transform();
                        crate.SetPosition(Vector3(0, 0, 8));
                        // Consumes the first move; a second one must count as new, giving 5.5
                        // rather than 7.5.
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        crate.SetPosition(Vector3(0, 0, 6));
                      },
                      kAll, "Crate", 5.5f},
        FreshnessCase{"CrateCarriedByAMovedParent",
                      [](QueryTest& t) {
                        // The Crate is carried from z = 5 to 7 by its parent, without its own
                        // transform being written after the step.
                        GameObject& cart = t.Object("Cart", Vector3::zero);
                        t.scene().Find("Crate")->transform().SetParent(&cart.transform());
                        t.world.Frame();
                        cart.transform().SetPosition(Vector3(0, 0, 2));
                      },
                      kAll, "Crate", 6.5f},
        FreshnessCase{"ChildColliderSwungTwiceByItsArm",
                      [](QueryTest& t) {
                        GameObject& holder = t.Object("Holder", Vector3(3, 0, 1));
                        holder.AddComponent<Rigidbody>().SetIsKinematic(true);
                        GameObject& arm = t.Object("Arm", Vector3(3, 0, 1), &holder.transform());
                        t.Object("Tip", Vector3(3, 0, 3), &arm.transform()).AddComponent<SphereCollider>().SetRadius(0.5f);
                        arm.transform().SetLocalPosition(Vector3(-3, 0, 0));
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        t.world.Frame();
                        // One metre back from the first swing: the Arm is at the origin, the Tip
                        // at z = 2 and its front at 1.5.
                        arm.transform().SetLocalPosition(Vector3(-3, 0, -1));
                      },
                      kAll, "Tip", 1.5f},
        FreshnessCase{"ChildColliderSwungAfterItsBodyMoved",
                      [](QueryTest& t) {
                        GameObject& holder = t.Object("Holder", Vector3(3, 0, 1));
                        holder.AddComponent<Rigidbody>().SetIsKinematic(true);
                        GameObject& arm = t.Object("Arm", Vector3(3, 0, 1), &holder.transform());
                        t.Object("Tip", Vector3(3, 0, 3), &arm.transform()).AddComponent<SphereCollider>().SetRadius(0.5f);
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        // Moves body and collider together to x = 4; the Arm then needs −4, not
                        // −3, to bring the Tip onto the ray. The query in between takes in the
                        // body's move before the Arm's.
                        holder.transform().SetPosition(Vector3(4, 0, 1));
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        arm.transform().SetLocalPosition(Vector3(-4, 0, 0));
                      },
                      kAll, "Tip", 2.5f},
        FreshnessCase{"ParkedBodyMovedAgainAfterItGotACollider",
                      [](QueryTest& t) {
                        // Starts as a kinematic body with no collider, moves and steps that way,
                        // and gets its sphere only afterwards. The last move must still be
                        // followed: 2 − 0.5 = 1.5.
                        GameObject& post = t.Object("Post", Vector3(5, 0, 1));
                        post.AddComponent<Rigidbody>().SetIsKinematic(true);
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        post.transform().SetPosition(Vector3(0, 0, 3));
                        t.world.Frame();
                        post.AddComponent<SphereCollider>().SetRadius(0.5f);
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        post.transform().SetPosition(Vector3(0, 0, 2));
                      },
                      kAll, "Post", 1.5f},
        FreshnessCase{"BodyWrittenByTheStepThenPlacedByTheGame",
                      [](QueryTest& t) {
                        GameObject& ball = t.Object("Faller", Vector3(0, 5, 1));
                        ball.AddComponent<SphereCollider>().SetRadius(0.5f);
                        ball.AddComponent<Rigidbody>();
                        // Two steps of falling let the simulation write the position itself before
                        // the game overrides it.
                        t.world.Frame();
                        t.world.Frame();
                        ball.transform().SetPosition(Vector3(0, 0, 1));
                      },
                      kAll, "Faller", 0.5f},
        FreshnessCase{"CrateDisabledBetweenAStepAndTheQuery",
                      [](QueryTest& t) {
                        t.world.Frame();
                        t.scene().Find("Crate")->GetComponent<BoxCollider>()->SetEnabled(false);
                      },
                      kAll, "Ball", 9.5f},
        FreshnessCase{"CrateEnabledAgainAfterMovingWhileDisabled",
                      [](QueryTest& t) {
                        BoxCollider& box = *t.scene().Find("Crate")->GetComponent<BoxCollider>();
                        box.SetEnabled(false);
                        ASSERT_TRUE(Physics::Raycast(kOrigin, kAhead, kNoLimit, kAll, kIgnore));
                        // Moved while no query can hit it, with a step in between; once enabled it
                        // must appear at 7 − 0.5 = 6.5, not at its old 4.5.
                        box.transform().SetPosition(Vector3(0, 0, 7));
                        t.world.Frame();
                        box.SetEnabled(true);
                      },
                      kAll, "Crate", 6.5f},
        FreshnessCase{"CrateMovedToAnIgnoredLayerAfterAStep",
                      [](QueryTest& t) {
                        // As in the first case of the table, but with a step between the first
                        // query and the change of layer. The Ball is on the ignored layer too,
                        // which leaves the Wall.
                        t.world.Frame();
                        t.scene().Find("Crate")->SetLayer(kFarLayer);
                      },
                      ~(1 << kFarLayer), "Wall", 15}),
    [](const ::testing::TestParamInfo<FreshnessCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
