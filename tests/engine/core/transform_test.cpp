/*
 * Checks how transforms combine local values through their parents, how the hierarchy is edited
 * and searched, and how cached world values and change flags keep up. The cache tests fill the
 * cache, apply one change and compare every transform bit for bit with a plain recursive walk over
 * local values. The watch tests rely on a cycle: a change marks a transform stale and sets its
 * flag, and only a read makes it ready to be flagged again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/scene.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, WorldValuesComposeThroughTheParentChain) {
  testsupport::TestWorld world;
  Transform& parent = world.scene().CreateObject("parent").transform();
  parent.SetLocalPosition(Vector3(10, 0, 0));
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale(Vector3(2, 2, 2));
  Transform& child = world.scene().CreateObject("child", &parent).transform();
  // The parent applies scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2),
  // turns to (2, 0, 0) and shifts by 10 to (12, 0, 0).
  child.SetLocalPosition(Vector3(0, 0, 1));

  // Left-handed, y up: turning 90° about y takes forward (z) to right (x).
  ExpectNear(child.position(), Vector3(12, 0, 0));
  ExpectNear(child.forward(), Vector3(1, 0, 0));
  ExpectNear(child.lossyScale(), Vector3(2, 2, 2));
  ExpectNear(parent.InverseTransformPoint(child.position()), Vector3(0, 0, 1));
  ExpectNear(child.localToWorldMatrix().MultiplyPoint(Vector3(0, 0, 1)), parent.TransformPoint(Vector3(0, 0, 2)));

  // The setter works back through the parent: subtracting (10, 0, 0) leaves (0, 4, 0), the turn
  // about y does not affect it, and dividing by the scale of 2 gives (0, 2, 0).
  child.SetPosition(Vector3(10, 4, 0));
  ExpectNear(child.localPosition(), Vector3(0, 2, 0));
}

TEST(TransformTest, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
  testsupport::TestWorld world;
  Transform& a = world.scene().CreateObject("a").transform();
  a.SetPosition(Vector3(1, 2, 3));
  Transform& b = world.scene().CreateObject("b").transform();
  b.SetPosition(Vector3(5, 0, 0));
  // Keeping the world pose rewrites the local position to (5, 0, 0) - (1, 2, 3) = (4, -2, -3).
  b.SetParent(&a, true);
  ExpectNear(b.position(), Vector3(5, 0, 0));
  b.SetParent(nullptr, true);
  // Detaching has put the local position back to (5, 0, 0). It is now kept as it is and read
  // relative to a, so the world position becomes (6, 2, 3).
  b.SetParent(&a, false);
  ExpectNear(b.position(), Vector3(6, 2, 3));
  EXPECT_EQ(world.scene().roots().size(), 1u);
  // b is already a child of a, so this would close a loop; the call logs one error and leaves a as
  // a root.
  a.SetParent(&b);  // a cycle is refused
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(world.log().Messages(LogType::Error).size(), 1u);
}

TEST(TransformTest, ChildrenKeepSiblingOrderAndFindFollowsPaths) {
  testsupport::TestWorld world;
  Transform& root = world.scene().CreateObject("root").transform();
  Transform& body = world.scene().CreateObject("Body", &root).transform();
  world.scene().CreateObject("Arm", &root);
  Transform& head = world.scene().CreateObject("Head", &body).transform();
  EXPECT_EQ(root.childCount(), 2);
  EXPECT_EQ(root.GetChild(1)->gameObject().name(), "Arm");
  EXPECT_THROW(root.GetChild(2), std::out_of_range);
  // A transform's path starts at its children and leaves out its own name, while the scene's path
  // below starts with the root's name. A missing step gives null.
  EXPECT_EQ(root.Find("Body/Head"), &head);
  EXPECT_EQ(root.Find("Body/Nose"), nullptr);
  body.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(1), &body);
  EXPECT_TRUE(head.IsChildOf(&root));
  EXPECT_EQ(world.scene().Find("root/Body/Head"), &head.gameObject());
}

TEST(TransformTest, LookAtAndRotateFollowTheEngineConventions) {
  testsupport::TestWorld world;
  Transform& t = world.scene().CreateObject("t").transform();
  t.LookAt(Vector3(0, 0, -5));
  ExpectNear(t.forward(), Vector3(0, 0, -1));
  t.SetRotation(Quaternion::identity);
  t.Rotate(Vector3(0, 90, 0));
  ExpectNear(t.forward(), Vector3(1, 0, 0));
  // The transform sits on the pivot, so only its direction changes: a second quarter turn about y
  // takes right (x) to back (-z).
  t.RotateAround(Vector3::zero, Vector3::up, 90);
  ExpectNear(t.forward(), Vector3(0, 0, -1));
}

namespace {

// World values the slow way, from the local values only, with the arithmetic the cache
// must reproduce exactly.
Vector3 WalkPoint(const Transform& t, const Vector3& local) {
  // Scale, rotation and translation must come in this order, one level at a time. Multiplying the
  // levels together first could round differently and fail the exact comparison.
  const Vector3 inParent = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), local);
  return t.parent() != nullptr ? WalkPoint(*t.parent(), inParent) : inParent;
}
// The local position is already a point in the parent's space, so the transform's own rotation and
// scale play no part.
Vector3 WalkPosition(const Transform& t) {
  return t.parent() != nullptr ? WalkPoint(*t.parent(), t.localPosition()) : t.localPosition();
}
Quaternion WalkRotation(const Transform& t) {
  return t.parent() != nullptr ? WalkRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// Scales multiply component by component and ignore rotation, so the skew that a turned child gets
// under an unevenly scaled parent does not show here, only in the matrix.
Vector3 WalkScale(const Transform& t) {
  return t.parent() != nullptr ? Vector3::Scale(WalkScale(*t.parent()), t.localScale()) : t.localScale();
}
Matrix4x4 WalkMatrix(const Transform& t) {
  const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() != nullptr ? WalkMatrix(*t.parent()) * local : local;
}

// Bit for bit, where the engine's own == allows a tolerance.
void ExpectSame(const Vector3& a, const Vector3& b, const std::string& what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
}
void ExpectSame(const Quaternion& a, const Quaternion& b, const std::string& what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
  EXPECT_EQ(a.w, b.w) << what;
}
void ExpectSame(const Matrix4x4& a, const Matrix4x4& b, const std::string& what) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) EXPECT_EQ(a(row, column), b(row, column)) << what;
  }
}

// root → middle → leaf, and a sibling branch root → side.
struct Chain {
  Transform* root = nullptr;
  Transform* middle = nullptr;
  Transform* leaf = nullptr;
  Transform* side = nullptr;
};

struct CacheCase {
  // Becomes the suffix of the generated test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and must reach everything
  // through the Chain.
  void (*change)(const Chain&);
  bool leafChanges;  // whether the change reaches the leaf's world values (its version moves)
  bool leafMoves;    // whether the leaf's world position ends up elsewhere
};

class TransformCacheTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(TransformCacheTest, CachedWorldValuesFollowEveryChangeUpTheChainAndNothingElse) {
  testsupport::TestWorld world;
  Scene& scene = world.scene();
  Chain chain;
  chain.root = &scene.CreateObject("root").transform();
  chain.middle = &scene.CreateObject("middle", chain.root).transform();
  chain.leaf = &scene.CreateObject("leaf", chain.middle).transform();
  chain.side = &scene.CreateObject("side", chain.root).transform();
  chain.root->SetLocalPosition(Vector3(1, 2, 3));
  chain.root->SetLocalRotation(Quaternion::Euler(10, 20, 30));
  chain.middle->SetLocalPosition(Vector3(0, 1, 0));
  // An uneven scale below a turned root makes the order of the operations matter in the results.
  chain.middle->SetLocalScale(Vector3(1, 2, 0.5f));
  chain.leaf->SetLocalPosition(Vector3(0.3f, 0, -1));
  chain.leaf->SetLocalRotation(Quaternion::Euler(0, 45, 0));
  chain.side->SetLocalPosition(Vector3(4, 0, 0));

  // Read everything once, so that the cache is full before the change.
  const Vector3 before = chain.leaf->position();
  (void)chain.leaf->localToWorldMatrix();
  (void)chain.side->position();
  const std::uint64_t leafVersion = chain.leaf->worldVersion();
  const std::uint64_t changes = Transform::changeCount();

  GetParam().change(chain);

  EXPECT_GT(Transform::changeCount(), changes);
  EXPECT_EQ(chain.leaf->worldVersion() != leafVersion, GetParam().leafChanges);
  // This comparison tolerates rounding, unlike ExpectSame. Reparenting in place recomputes the
  // local position, so the leaf may come back a few bits off and must still count as unmoved.
  EXPECT_EQ(chain.leaf->position() != before, GetParam().leafMoves);
  // All four are compared, not just the leaf, so a value left stale on the side branch or higher
  // up the chain fails too.
  for (const Transform* t : {chain.root, chain.middle, chain.leaf, chain.side}) {
    const std::string name = t->gameObject().name();
    ExpectSame(t->position(), WalkPosition(*t), name + " position");
    ExpectSame(t->rotation(), WalkRotation(*t), name + " rotation");
    ExpectSame(t->lossyScale(), WalkScale(*t), name + " scale");
    ExpectSame(t->localToWorldMatrix(), WalkMatrix(*t), name + " matrix");
  }
}

// LeafReparentedInPlace is the one row whose two flags differ: the new parent moves the leaf's
// version, while the rewritten local values hold its position.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        CacheCase{"RootMoves", [](const Chain& c) { c.root->SetLocalPosition(Vector3(-5, 0, 2)); }, true, true},
        CacheCase{"RootTurns", [](const Chain& c) { c.root->Rotate(Vector3(0, 90, 0)); }, true, true},
        CacheCase{"MiddleScales", [](const Chain& c) { c.middle->SetLocalScale(Vector3(3, 3, 3)); }, true, true},
        CacheCase{"LeafMovesInWorld", [](const Chain& c) { c.leaf->SetPosition(Vector3(7, 7, 7)); }, true, true},
        CacheCase{"LeafReparentedInPlace", [](const Chain& c) { c.leaf->SetParent(c.side, true); }, true, false},
        CacheCase{"LeafReparentedKeepingLocals", [](const Chain& c) { c.leaf->SetParent(c.side, false); }, true, true},
        CacheCase{"SiblingMoves", [](const Chain& c) { c.side->SetLocalPosition(Vector3(0, 9, 0)); }, false, false},
        CacheCase{"MiddleTwiceBeforeAnyRead",
                  [](const Chain& c) {
                    // The second change reaches a chain that the first has already made stale and
                    // nobody has read; the next read must see a height of 3, not 2.
                    c.middle->SetLocalPosition(Vector3(0, 2, 0));
                    c.middle->SetLocalPosition(Vector3(0, 3, 0));
                  },
                  true, true}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct WatchedPair {
  // First, so it outlives the world: the child still flags it while the world ends.
  TransformMoves moves{{0}, false};
  testsupport::TestWorld world;
  // Members initialise in declaration order, so world has to come before these references, and
  // parent before child.
  Transform& parent = world.scene().CreateObject("parent").transform();
  Transform& child = world.scene().CreateObject("child", &parent).transform();
  bool Flagged() const { return moves.flags[0] == TransformMoves::kMoved; }
  // Resets only the watcher's side. The transform stays stale until it is read, so a test that
  // expects another flag must also call position().
  void Clear() {
    moves.flags[0] = 0;
    moves.any = false;
  }
};

}  // namespace

TEST(TransformWatchTest, AWatchedTransformIsFlaggedByItsOwnChangesItsParentsAndANewParent) {
  WatchedPair pair;
  ASSERT_TRUE(pair.child.Watch(pair.moves, 0));
  pair.child.SetLocalPosition(Vector3(1, 0, 0));
  EXPECT_TRUE(pair.Flagged());
  EXPECT_TRUE(pair.moves.any);

  pair.Clear();
  // Read only for its side effect: it brings the child up to date, so that the parent's change can
  // flag it again.
  pair.child.position();
  pair.parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(pair.Flagged());

  pair.Clear();
  pair.child.position();
  pair.child.SetParent(nullptr);
  EXPECT_TRUE(pair.Flagged());
}

TEST(TransformWatchTest, AStaleTransformIsFlaggedAgainOnlyAfterItIsRead) {
  WatchedPair pair;
  ASSERT_TRUE(pair.child.Watch(pair.moves, 0));
  pair.child.SetLocalPosition(Vector3(1, 0, 0));
  pair.Clear();
  // The child is still stale from its own move, so this change raises no flag. A watcher that
  // clears a flag without reading the transform would therefore miss later changes; the read below
  // picks up both moves as (1, 1, 0).
  pair.parent.SetLocalPosition(Vector3(0, 1, 0));
  EXPECT_FALSE(pair.Flagged());
  EXPECT_EQ(pair.child.position(), Vector3(1, 1, 0));
  pair.parent.SetLocalPosition(Vector3(0, 2, 0));
  EXPECT_TRUE(pair.Flagged());
}

TEST(TransformWatchTest, OneWatcherAtATimeAndAnUnwatchedTransformFlagsNothing) {
  WatchedPair pair;
  TransformMoves other{{0}, false};
  ASSERT_TRUE(pair.child.Watch(pair.moves, 0));
  EXPECT_FALSE(pair.child.Watch(other, 0));
  EXPECT_TRUE(pair.child.WatchedBy(pair.moves));
  // other never became the watcher, so removing it must leave the registration of pair.moves in
  // place.
  pair.child.Unwatch(other);
  EXPECT_TRUE(pair.child.WatchedBy(pair.moves));
  pair.child.Unwatch(pair.moves);
  pair.child.SetLocalPosition(Vector3(1, 0, 0));
  EXPECT_FALSE(pair.Flagged());
  EXPECT_FALSE(pair.moves.any);
}

TEST(TransformWatchTest, ADestroyedWatchedTransformIsMarkedGone) {
  WatchedPair pair;
  ASSERT_TRUE(pair.child.Watch(pair.moves, 0));
  pair.world.scene().DestroyImmediate(pair.child.gameObject());
  pair.world.scene().FreeDestroyed();
  // The child no longer exists here, so the check reads only the flag, which outlives it.
  EXPECT_EQ(pair.moves.flags[0], TransformMoves::kGone);
}
